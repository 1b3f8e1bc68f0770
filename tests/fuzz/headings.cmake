add_quillmend_fuzzer(fuzz_headings SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_headings.cpp
  LIBS quillmend_convert)
target_include_directories(fuzz_headings PRIVATE ${PROJECT_SOURCE_DIR})
