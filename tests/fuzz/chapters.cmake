add_quillmend_fuzzer(fuzz_chapters SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_chapters.cpp
  LIBS quillmend_cli)
