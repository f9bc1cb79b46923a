# Helpers that keep each folder's CMakeLists.txt to one line: sources are the folder's .cpp files.

# bp_library(NAME DIR [PUBLIC deps...] [PRIVATE deps...])
function(bp_library name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  # Always a static library (an empty folder gets a placeholder source), so that the first .cpp
  # added later is picked up by the glob check without reconfiguring by hand.
  set(placeholder ${CMAKE_BINARY_DIR}/placeholders/${name}.cpp)
  if(NOT EXISTS ${placeholder})
    file(WRITE ${placeholder} "// Keeps ${name} a library while ${dir} has no sources.\n")
  endif()
  add_library(${name} STATIC ${srcs} ${placeholder})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} bp_warnings)
endfunction()

# bp_tests(NAME DIR libs...): one GoogleTest binary for the folder tests/DIR, each test its own CTest case.
function(bp_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} bp_test_support GTest::gtest_main GTest::gmock bp_warnings)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "BAYPARK_ASSETS=${CMAKE_SOURCE_DIR}/assets;BAYPARK_GEN_ASSETS=${CMAKE_BINARY_DIR}/assets")
endfunction()

# bp_bench(NAME SOURCE libs...)
function(bp_bench name src)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/bench/${src})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark bp_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
