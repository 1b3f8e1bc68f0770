add_quillmend_fuzzer(fuzz_smart SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_smart.cpp
  LIBS quillmend_convert quillmend_text quillmend_testkit)
target_include_directories(fuzz_smart PRIVATE ${PROJECT_SOURCE_DIR})
