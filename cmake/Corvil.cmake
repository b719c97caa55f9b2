# Helpers shared by every folder.

# corvil_test(NAME SOURCES file... LIBS lib... [LABELS label...])
# One GoogleTest program; each TEST becomes a ctest case. Tests run headless,
# with their own settings directory, so nothing of the user's is touched.
function(corvil_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    CORVIL_RUN_DIR="${CORVIL_RUN_DIR}"
    CORVIL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CORVIL_TEST_TMP="${CMAKE_BINARY_DIR}/tests/tmp")
  include(GoogleTest)
  # An empty LABELS value would take the next word as the label: ENVIRONMENT
  # was then set as a label and the tests ran without their environment.
  set(labels)
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES
      ${labels}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/tests/xdg;CORVIL_HOME=${CMAKE_BINARY_DIR}/tests/home")
endfunction()
