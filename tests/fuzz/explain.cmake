add_quillmend_fuzzer(fuzz_explain SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_explain.cpp
  LIBS quillmend_convert quillmend_text quillmend_platform quillmend_testkit)
target_include_directories(fuzz_explain PRIVATE ${PROJECT_SOURCE_DIR})
