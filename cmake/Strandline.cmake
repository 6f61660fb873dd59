# Helpers shared by every subsystem folder.

# strandline_library(<name> SOURCES files... [DEPS targets...])
# A static library strandline_<name> from the listed sources (headers and .ui files included).
# Its headers are included as "<folder>/Header.h" from src/.
function(strandline_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "strandline_library(${name}): list the sources after SOURCES")
  endif()
  add_library(strandline_${name} STATIC ${ARG_SOURCES})
  target_include_directories(strandline_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(strandline_${name} PUBLIC ${ARG_DEPS})
endfunction()

# strandline_test(<name> LABELS labels... [GUI] [RESOURCE_LOCK lock] SOURCES files... [DEPS targets...])
# A GoogleTest executable test_<name> from the listed sources; every test case becomes a ctest
# test with the labels. GUI tests get a QApplication (they need a display: scripts/test.sh
# provides one), the others a QCoreApplication. Tests that share a RESOURCE_LOCK never run at
# the same time (for tests that show windows on the shared display or move its pointer).
function(strandline_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT;RESOURCE_LOCK" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "strandline_test(${name}): list the sources after SOURCES")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(test_${name} ${ARG_SOURCES})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_GUI)
    target_link_libraries(test_${name} PRIVATE strandline_test_main_gui)
  else()
    target_link_libraries(test_${name} PRIVATE strandline_test_main_core)
  endif()
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS})
  target_compile_definitions(test_${name} PRIVATE
    STRANDLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    STRANDLINE_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus"
    STRANDLINE_BIN_DIR="${STRANDLINE_BIN_DIR}")
  set(properties LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(test_${name}
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# strandline_benchmark(<name> SOURCES files... DEPS targets...): a Google Benchmark program.
function(strandline_benchmark name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
  target_compile_definitions(bench_${name} PRIVATE
    STRANDLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    STRANDLINE_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus")
endfunction()
