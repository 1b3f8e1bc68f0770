add_quillmend_fuzzer(fuzz_args SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_args.cpp
  LIBS quillmend_cli)
