add_quillmend_fuzzer(fuzz_loadrules SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_loadrules.cpp
  LIBS quillmend_text)
target_include_directories(fuzz_loadrules PRIVATE ${PROJECT_SOURCE_DIR})
