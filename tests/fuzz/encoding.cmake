add_quillmend_fuzzer(fuzz_encoding SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_encoding.cpp
  LIBS quillmend_convert)
target_include_directories(fuzz_encoding PRIVATE ${PROJECT_SOURCE_DIR})
