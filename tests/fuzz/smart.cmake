add_quillmend_fuzzer(fuzz_smart SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_smart.cpp
  LIBS quillmend_convert quillmend_text)
target_include_directories(fuzz_smart PRIVATE ${PROJECT_SOURCE_DIR})
