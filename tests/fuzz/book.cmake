add_quillmend_fuzzer(fuzz_book SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_book.cpp
  LIBS quillmend_export quillmend_testkit PkgConfig::LIBZIP)
target_include_directories(fuzz_book PRIVATE ${PROJECT_SOURCE_DIR})
