# orvex_qt_module(NAME target DIRS dir... [EXCLUDE file...] LIBS lib... [NO_TESTS])
# A static library of the program parts: every source below the given folders
# (tests excluded), with moc, uic and rcc, and, unless NO_TESTS, a test binary
# from tests/*.cpp.
function(orvex_qt_module)
  cmake_parse_arguments(M "NO_TESTS" "NAME" "DIRS;EXCLUDE;LIBS;TEST_LIBS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIRS})
    # Normalised, so that "." gives the same paths that EXCLUDE names.
    get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ABSOLUTE)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex ${M_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${M_NAME} STATIC ${sources})
  set_target_properties(${M_NAME} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_LIBS})
  target_compile_definitions(${M_NAME} PRIVATE ORVEX_REVISION="${ORVEX_REVISION}")
  orvex_pch(${M_NAME} LIBRARY ${M_LIBS})

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(tests AND ORVEX_TESTS AND NOT M_NO_TESTS)
    orvex_add_test(NAME ${M_NAME}_tests SOURCES ${tests} LIBS ${M_NAME} ${M_TEST_LIBS} Qt6::Test)
    set_target_properties(${M_NAME}_tests PROPERTIES AUTOMOC ON)
  endif()
endfunction()
