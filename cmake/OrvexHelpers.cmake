# Shared build helpers for the libraries, tests, benchmarks and fuzz targets.

# The source revision, read once at configure time.
find_package(Git QUIET)
set(ORVEX_REVISION "0000000")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE _rev OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _rc ERROR_QUIET)
  if(_rc EQUAL 0 AND _rev MATCHES "^[0-9a-f]+$")
    string(SUBSTRING "${_rev}" 0 7 ORVEX_REVISION)
  endif()
endif()

# orvex_pch(target TEST|LIBRARY libs...)
# With ORVEX_PCH the headers most sources include (the test framework's, and
# Qt's for the parts built on it) are parsed once per target instead of once
# per file: parsing them is most of a file's compile time.
set(ORVEX_PCH_QT_CORE <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> <QtCore/QList>
    <QtCore/QHash> <QtCore/QMap> <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QFile>
    <QtCore/QDir> <QtCore/QTemporaryDir> <QtCore/QCoreApplication>)
set(ORVEX_PCH_QT_WIDGETS <QtGui/QColor> <QtGui/QImage> <QtGui/QPainter> <QtGui/QPixmap>
    <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QPushButton>)
function(orvex_pch target kind)
  if(NOT ORVEX_PCH)
    return()
  endif()
  set(headers)
  if(kind STREQUAL "TEST")
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  list(APPEND headers <string> <vector> <map> <memory>)
  set(qt FALSE)
  set(widgets FALSE)
  set(qtest FALSE)
  foreach(lib ${ARGN})
    if(lib MATCHES "^(Qt6::|orvex|recorvo|stellbase)")
      set(qt TRUE)
    endif()
    if(lib MATCHES "^(Qt6::Widgets|orvex_foundation|orvex_mapengine|orvex_sensorwindow|orvexdisplay_core|orvexdisplay_core_tsan)$")
      set(widgets TRUE)
    endif()
    if(lib STREQUAL "Qt6::Test")
      set(qtest TRUE)
    endif()
  endforeach()
  if(qt)
    list(APPEND headers ${ORVEX_PCH_QT_CORE})
  endif()
  if(widgets)
    list(APPEND headers ${ORVEX_PCH_QT_WIDGETS})
  endif()
  if(qtest)
    list(APPEND headers <QtTest/QTest> <QtTest/QSignalSpy>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# orvex_add_test(NAME name SOURCES ... LIBS ...)
# One GoogleTest binary per component; each test case becomes a CTest test.
function(orvex_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT ORVEX_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    ORVEX_DATA_DIR="${ORVEX_DATA_DIR}"
    ORVEX_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  # Test code is mostly assertions: optimising it costs a quarter of the
  # build and gains nothing the libraries under test don't already have.
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
    target_compile_options(${T_NAME} PRIVATE -O1)
  endif()
  orvex_pch(${T_NAME} TEST ${T_LIBS})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# orvex_add_benchmark(NAME name SOURCES ... LIBS ...)
function(orvex_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${B_NAME} PRIVATE ORVEX_DATA_DIR="${ORVEX_DATA_DIR}")
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# orvex_add_fuzzer(NAME name SOURCES ... LIBS ... [ARGS libfuzzer-flag...])
# Builds a libFuzzer target and a CTest test that replays its seed corpus,
# which is always corpus/<name> beside the target's CMakeLists.txt.
function(orvex_add_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS;ARGS" ${ARGN})
  set(F_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
  if(F_UNPARSED_ARGUMENTS OR NOT IS_DIRECTORY ${F_CORPUS})
    message(FATAL_ERROR "orvex_add_fuzzer(${F_NAME}): takes NAME, SOURCES, LIBS and ARGS; "
                        "its seed corpus is always ${F_CORPUS}")
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_test(NAME ${F_NAME}_corpus
           COMMAND ${F_NAME} -runs=0 ${F_ARGS} ${F_CORPUS})
  set_tests_properties(${F_NAME}_corpus PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# orvex_test_probe(NAME name SOURCE file LIB library TEST tests DEFINE macro)
# A small program that a test binary copies beside prepared files and runs;
# the test finds it through the compile definition DEFINE.
function(orvex_test_probe)
  cmake_parse_arguments(P "" "NAME;SOURCE;LIB;TEST;DEFINE" "" ${ARGN})
  if(NOT ORVEX_TESTS)
    return()
  endif()
  add_executable(${P_NAME} ${P_SOURCE})
  target_link_libraries(${P_NAME} PRIVATE ${P_LIB})
  add_dependencies(${P_TEST} ${P_NAME})
  target_compile_definitions(${P_TEST} PRIVATE ${P_DEFINE}="$<TARGET_FILE:${P_NAME}>")
endfunction()
