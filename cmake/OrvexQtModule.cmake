# orvex_qt_module(NAME target DIRS dir... [EXCLUDE file...] LIBS lib...)
# A static library of the program parts: every source below the given folders
# (tests excluded), with moc, uic and rcc, and a test binary from tests/*.cpp.
function(orvex_qt_module)
  cmake_parse_arguments(M "" "NAME" "DIRS;EXCLUDE;LIBS;TEST_LIBS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIRS})
    file(GLOB found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc)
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

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(tests AND ORVEX_TESTS)
    orvex_add_test(NAME ${M_NAME}_tests SOURCES ${tests} LIBS ${M_NAME} ${M_TEST_LIBS} Qt6::Test)
    set_target_properties(${M_NAME}_tests PROPERTIES AUTOMOC ON)
  endif()
endfunction()
