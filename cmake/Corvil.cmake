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
    CORVIL_TEST_HOME="${CMAKE_BINARY_DIR}/tests/home"
    CORVIL_TEST_CONFIG="${CMAKE_BINARY_DIR}/tests/config")
  set(props)
  if(T_LABELS)
    set(props PROPERTIES LABELS "${T_LABELS}")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST ${props})
endfunction()

# corvil_fuzz(NAME HARNESS file CORPUS dir [SOURCES file...] [FROM lib...] [LIBS lib...])
# A fuzz target: HARNESS defines LLVMFuzzerTestOneInput and aborts on a broken
# invariant. In every build, NAME_seeds runs it over each file of the seed
# corpus CORPUS, with any compiler. With CORVIL_FUZZ (clang), build/fuzz/NAME
# is the libFuzzer program: the code under test (SOURCES, and every source of
# the FROM libraries) is compiled again with coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer, the LIBS and what the FROM libraries need are
# linked as they are, and NAME_short fuzzes for a few seconds from the seeds.
function(corvil_fuzz name)
  cmake_parse_arguments(F "" "HARNESS;CORPUS" "SOURCES;FROM;LIBS" ${ARGN})
  set(code ${F_SOURCES})
  set(deps ${F_LIBS})
  foreach(lib IN LISTS F_FROM)
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(sources ${lib} SOURCES)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE ${source})
        set(source ${dir}/${source})
      endif()
      list(APPEND code ${source})
    endforeach()
    get_target_property(needs ${lib} LINK_LIBRARIES)
    if(needs)
      list(APPEND deps ${needs})
    endif()
  endforeach()
  list(REMOVE_ITEM deps ${F_FROM})
  cmake_path(ABSOLUTE_PATH F_CORPUS BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})

  add_executable(${name}_seeds ${F_HARNESS} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_seeds_main.cpp)
  target_link_libraries(${name}_seeds PRIVATE ${F_FROM} ${F_LIBS})
  set_target_properties(${name}_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name}_seeds PRIVATE CORVIL_TEST_TMP="${CMAKE_BINARY_DIR}/tests/tmp")
  add_test(NAME ${name}_seeds COMMAND ${name}_seeds ${F_CORPUS})

  if(CORVIL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      message(FATAL_ERROR "CORVIL_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_executable(${name} ${F_HARNESS} ${code})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link ${sanitizers})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer ${sanitizers})
    target_link_libraries(${name} PRIVATE ${deps})
    target_compile_definitions(${name} PRIVATE CORVIL_TEST_TMP="${CMAKE_BINARY_DIR}/tests/tmp")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    # The FROM libraries first: sources they generate are made by their own
    # folder's rules.
    if(F_FROM)
      add_dependencies(${name} ${F_FROM})
    endif()
    add_dependencies(corvil_fuzzers ${name})
    # What the short run finds goes to the build tree, never into the seeds.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/${name}_corpus)
    add_test(NAME ${name}_short
      COMMAND ${name} ${CMAKE_BINARY_DIR}/fuzz/${name}_corpus ${F_CORPUS}
              -max_total_time=5 -seed=1 -timeout=10 -rss_limit_mb=1024)
    set_tests_properties(${name}_short PROPERTIES TIMEOUT 60)
  endif()
endfunction()
