# Helpers that give every module the same shape: sources found by folder, includes rooted at the
# repository, one test executable per module registered with CTest.

set(PORVALIS_ROOT ${CMAKE_SOURCE_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
add_library(porvalis_build_settings INTERFACE)
target_include_directories(porvalis_build_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)

# A Platform layer: Platform/<name>/*.cpp as the static library Platform::<name>.
function(porvalis_platform_layer name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  set(target Platform${name})
  add_library(${target} STATIC ${sources})
  add_library(Platform::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${PORVALIS_ROOT})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} PRIVATE porvalis_warnings)
  set_property(GLOBAL APPEND PROPERTY PORVALIS_PLATFORM_LAYERS ${target})
endfunction()

# A headless module: every .cpp below the module folder except its tests/ folder.
function(porvalis_headless_module target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(tests|tools)/")
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PORVALIS_ROOT})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PORVALIS_ROOT})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} PRIVATE porvalis_warnings)
endfunction()

# Copies a module's Resources/ folder as <Module>_<Module>.bundle/Contents/Resources into dest_dir
# whenever a resource changes; the bundle is found beside the executable or in the app's Resources.
function(porvalis_resource_bundle target module dest_dir)
  set(bundle ${dest_dir}/${module}_${module}.bundle)
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${PORVALIS_ROOT}/${module}/Resources/*)
  string(MAKE_C_IDENTIFIER "${target}_${module}" stamp_name)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${stamp_name}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${bundle}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Contents/Resources
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PORVALIS_ROOT}/${module}/Resources
            ${bundle}/Contents/Resources
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${resources}
    VERBATIM)
  add_custom_target(${stamp_name}_resources DEPENDS ${stamp})
  add_dependencies(${target} ${stamp_name}_resources)
endfunction()

# One GoogleTest executable from <module>/tests/*.cpp, discovered by CTest when the tests run.
function(porvalis_add_tests target)
  cmake_parse_arguments(ARG "" "" "LIBS;BUNDLES;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main porvalis_warnings)
  foreach(module IN LISTS ARG_BUNDLES)
    porvalis_resource_bundle(${target} ${module} ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "PORVALIS_TEST_SUPPORT=${PORVALIS_ROOT}/tests/support")
endfunction()
