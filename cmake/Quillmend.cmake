# Shared build settings and the one test helper.

if(MSVC)
  # Sources are UTF-8 with Korean literals.
  add_compile_options(/utf-8 /W4)
else()
  add_compile_options(-Wall -Wextra)
endif()

find_program(QUILLMEND_CCACHE ccache)
if(QUILLMEND_CCACHE)
  # Paths relative to the checkout, so a fresh clone elsewhere reuses the cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
    CCACHE_NOHASHDIR=1 ${QUILLMEND_CCACHE})
endif()

if(QUILLMEND_FUZZ)
  # Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  # Undefined behaviour stops the run, so a fuzzer reports it as a finding.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QUILLMEND_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# add_quillmend_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [GUI] [TIMEOUT s])
# Every test runs headless: QT_QPA_PLATFORM=offscreen is set for all of them; and in the C
# locale, so the companion speaks English whatever the machine's language.
function(add_quillmend_test name)
  cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_GUI)
    # A main that makes the QApplication first; fake dialogs come with it.
    target_link_libraries(${name} PRIVATE quillmend_test_gui Qt6::Test Qt6::Widgets)
  else()
    target_link_libraries(${name} PRIVATE quillmend_test_core)
  endif()
  target_compile_definitions(${name} PRIVATE
    QUILLMEND_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    TIMEOUT ${T_TIMEOUT})
endfunction()

# add_quillmend_fuzzer(name SOURCES a.cpp LIBS lib1): a libFuzzer target; its seed corpus
# is tests/fuzz/corpus/<name>/.
function(add_quillmend_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(quillmend_fuzzers ${name})
endfunction()
