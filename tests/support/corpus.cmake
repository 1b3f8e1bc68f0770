# The joining corpus harness, for the corpus test and the join benchmark.
if(NOT TARGET quillmend_corpus)
  add_library(quillmend_corpus STATIC ${CMAKE_CURRENT_LIST_DIR}/corpus.h
    ${CMAKE_CURRENT_LIST_DIR}/corpus.cpp ${CMAKE_CURRENT_LIST_DIR}/wrapgen.h
    ${CMAKE_CURRENT_LIST_DIR}/rulemeasure.h ${CMAKE_CURRENT_LIST_DIR}/rulemeasure.cpp)
  target_include_directories(quillmend_corpus PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(quillmend_corpus PUBLIC quillmend_convert quillmend_text)
  target_compile_definitions(quillmend_corpus PUBLIC
    QUILLMEND_CORPUS="${PROJECT_SOURCE_DIR}/tests/corpus")
endif()
