add_quillmend_fuzzer(fuzz_dragdrop SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_dragdrop.cpp
  LIBS quillmend_dragdrop)
target_include_directories(fuzz_dragdrop PRIVATE ${PROJECT_SOURCE_DIR})
