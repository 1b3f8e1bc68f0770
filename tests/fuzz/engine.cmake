add_quillmend_fuzzer(fuzz_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_engine.cpp
  LIBS quillmend_convert quillmend_testkit)
target_include_directories(fuzz_engine PRIVATE ${PROJECT_SOURCE_DIR})
