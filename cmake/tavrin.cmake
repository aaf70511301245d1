# The meta-object compiler's generated files of a target are kept between builds and are not
# renewed when a file joins or leaves the target's globbed sources, which leaves classes of a
# new header without their generated code. When a target's file list differs from the last
# configuration, its generated folder is removed so that it is made anew.
function(tavrin_renew_autogen_on_new_files name)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_files.txt)
  string(JOIN "\n" content ${ARGN})
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL content)
    file(REMOVE_RECURSE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen)
    file(WRITE ${list_file} "${content}")
  endif()
endfunction()

# tavrin_library(<name> DEPS <targets...>)
# One library per folder; its sources are the .cpp/.h files of the calling folder.
function(tavrin_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    tavrin_renew_autogen_on_new_files(${name} ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tavrin_test(<name> DEPS <targets...>): one GoogleTest executable from the .cpp and .h files
# of the calling folder, discovered test by test when ctest runs.
function(tavrin_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources} ${headers})
  tavrin_renew_autogen_on_new_files(${name} ${sources} ${headers})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS})
  add_dependencies(${name} sample_installation)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()
