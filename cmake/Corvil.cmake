# Helpers shared by every folder.

# corvil_test(NAME SOURCES file... LIBS lib... [LABELS label...] [OWN_MAIN])
# One GoogleTest program; each TEST becomes a ctest case. Tests run headless
# with their own settings directory (tests/support/test_environment.h); with
# OWN_MAIN the sources bring a main that calls SetTestEnvironment first.
function(corvil_test name)
  cmake_parse_arguments(T "OWN_MAIN" "" "SOURCES;LIBS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  if(T_OWN_MAIN)
    add_executable(${name} ${T_SOURCES})
  else()
    add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    CORVIL_RUN_DIR="${CORVIL_RUN_DIR}"
    CORVIL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CORVIL_TEST_TMP="${CMAKE_BINARY_DIR}/tests/tmp"
    CORVIL_TEST_XDG="${CMAKE_BINARY_DIR}/tests/xdg"
    CORVIL_TEST_HOME="${CMAKE_BINARY_DIR}/tests/home")
  set(props)
  if(T_LABELS)
    set(props PROPERTIES LABELS "${T_LABELS}")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST ${props})
endfunction()
