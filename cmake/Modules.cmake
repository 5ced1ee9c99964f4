# Helpers that give every module the same shape: sources found by folder, includes rooted at the
# repository, one test executable per module registered with CTest.

set(PORVALIS_ROOT ${CMAKE_SOURCE_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
add_library(porvalis_build_settings INTERFACE)
target_include_directories(porvalis_build_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)

# Precompiled headers for the Qt Quick libraries: the Qt Quick and QML headers that nearly every
# file of theirs includes, parsed once per library rather than once per file. Measured under ASan:
# a small Qt Quick file compiles in about half the CPU time, a large one in about a tenth less.
# Elsewhere a precompiled header did not pay: loading one of 100-200 MB costs GCC seconds of system
# time, about what the test programs and the headless modules save on parsing. Only system headers
# go in, so the precompiled header does not depend on where the sources lie.
function(porvalis_precompile_qt_quick target)
  target_precompile_headers(${target} PRIVATE <QtQuick/QQuickItem> <QtQml/QQmlEngine>)
endfunction()

# Libraries and test programs compile in batches of files (unity builds) where
# PORVALIS_UNITY_BUILDS is on, as in the sanitizer presets, which CI builds from a cold cache: most
# of a file's compile time goes to parsing Qt, GoogleTest and the modules' headers, then once per
# batch of eight. Elsewhere each file compiles alone, so an edit recompiles one file and a missing
# include shows. A batch includes its files by absolute path, so __FILE__ would name this clone and
# ccache would miss in any other: the source folder is cut off it. GCC's subobject-linkage warning
# is for headers; in a batch every file is an included file, and its types in an anonymous
# namespace are then no fault.
option(PORVALIS_UNITY_BUILDS "Compile libraries and test programs in batches of files (unity builds)" OFF)
function(porvalis_batches target)
  if(PORVALIS_UNITY_BUILDS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${target} PRIVATE -fmacro-prefix-map=${PORVALIS_ROOT}/=
                           $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# A QML module's settings that every module shares (PORVALIS_QML_BYTECODE_ONLY).
function(porvalis_qml_module target)
  if(PORVALIS_QML_BYTECODE_ONLY)
    set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
endfunction()

# A Platform layer: Platform/<name>/*.cpp as the static library Platform::<name>.
function(porvalis_platform_layer name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  set(target Platform${name})
  add_library(${target} STATIC ${sources})
  add_library(Platform::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${PORVALIS_ROOT})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} PRIVATE porvalis_warnings)
  porvalis_batches(${target})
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
  porvalis_batches(${target})
endfunction()

# Copies a module's Resources/ folder as <Module>_<Module>.bundle/Contents/Resources into dest_dir
# whenever a resource changes; the bundle is found beside the executable or in the app's Resources.
# Executables that share a folder share one copy, so parallel builds never write it twice at once.
function(porvalis_resource_bundle target module dest_dir)
  set(bundle ${dest_dir}/${module}_${module}.bundle)
  file(RELATIVE_PATH relative_dest ${CMAKE_BINARY_DIR} ${dest_dir})
  string(MAKE_C_IDENTIFIER "${relative_dest}_${module}" stamp_name)
  if(NOT TARGET ${stamp_name}_resources)
    file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${PORVALIS_ROOT}/${module}/Resources/*)
    set(stamp ${CMAKE_BINARY_DIR}/resource-stamps/${stamp_name}.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${bundle}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Contents/Resources
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${PORVALIS_ROOT}/${module}/Resources
              ${bundle}/Contents/Resources
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resource-stamps
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${resources}
      VERBATIM)
    add_custom_target(${stamp_name}_resources DEPENDS ${stamp})
  endif()
  add_dependencies(${target} ${stamp_name}_resources)
endfunction()

# Qt programs that draw a window on a display end, under ASan, with blocks of a library unloaded by
# then (Mesa's OpenGL driver, unloaded when the display connection closes), so no suppression can
# name them: every test program keeps the driver loaded (tests/support/GraphicsDriver.h), and only
# tests whose leaks nothing can name add this to their ENVIRONMENT to turn the exit leak check off:
# the application itself, and the offscreen Qt Quick programs whose image textures Qt's software
# scene graph still holds at exit, reported with stacks too shallow to tell Qt's from ours.
set(PORVALIS_SCENE_TEST_ENV "ASAN_OPTIONS=detect_leaks=0")

# The one way a test runs a program on a display: COMMAND on a virtual display of its own
# (tests/support/on-display.sh), labelled "ui;window", with ENVIRONMENT and the scene test settings.
# With SHOTS its screenshots go into build/<preset>/screenshots/SHOTS/ (PORVALIS_SCREENSHOTS). BUS
# gives it a session bus of its own, NO_BUS none. NO_LEAK_CHECK turns the exit leak check off, for a
# program that does not keep the graphics driver loaded (the application).
function(porvalis_add_display_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "BUS;NO_BUS;NO_LEAK_CHECK" "SHOTS;TIMEOUT" "COMMAND;ENVIRONMENT")
  set(wrapper ${PORVALIS_ROOT}/tests/support/on-display.sh)
  if(arg_BUS)
    list(APPEND wrapper --bus)
  elseif(arg_NO_BUS)
    list(APPEND wrapper --no-bus)
  endif()
  add_test(NAME ${name} COMMAND ${wrapper} ${arg_COMMAND})
  set(environment ${arg_ENVIRONMENT})
  if(arg_NO_LEAK_CHECK)
    list(APPEND environment ${PORVALIS_SCENE_TEST_ENV})
  endif()
  if(arg_SHOTS)
    list(APPEND environment "PORVALIS_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots/${arg_SHOTS}/")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "ui;window" ENVIRONMENT "${environment}")
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()

# A GoogleTest program's cases in CTest. By default CTest discovers them when the tests run and runs
# each case in a process of its own, so `ctest -R` picks single cases. Listing the cases of a large
# program under ASan takes several seconds on a busy machine, more than CMake's default limit of
# five, and a discovery that times out stops the whole CTest run: the limit is a minute.
# With PORVALIS_WHOLE_TEST_PROGRAMS (the sanitizer presets, which CI runs) each program is one CTest
# test that runs all its cases in one process: starting an instrumented program that links Qt costs
# about half a second, which a thousand cases paid one by one.
option(PORVALIS_WHOLE_TEST_PROGRAMS "Run each GoogleTest program as one CTest test" OFF)
function(porvalis_discover_tests target)
  if(NOT PORVALIS_WHOLE_TEST_PROGRAMS)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${ARGN})
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_FILTER" "PROPERTIES")
  set(filter)
  if(arg_TEST_FILTER)
    set(filter --gtest_filter=${arg_TEST_FILTER})
  endif()
  add_test(NAME ${target} COMMAND ${target} ${filter})
  if(arg_PROPERTIES)
    set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()

# The module's GoogleTest executables from <module>/tests/*.cpp, discovered by CTest when the tests
# run. The files named in THREADS hold tests that start threads, directly or through the code they
# test (a local site, a queue, an installer job, a seal check); they form <target>Threads, labelled
# "threads" in place of LABELS (discovered tests take one label: a list would be split into other
# properties), which the TSan build alone compiles and runs (target porvalis_thread_tests).
add_custom_target(porvalis_thread_tests)
function(porvalis_add_tests target)
  cmake_parse_arguments(ARG "" "LABELS" "LIBS;BUNDLES;THREADS;DEPENDS;DEFINITIONS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  set(threaded)
  foreach(name IN LISTS ARG_THREADS)
    set(file ${CMAKE_CURRENT_SOURCE_DIR}/tests/${name})
    if(NOT file IN_LIST sources)
      message(FATAL_ERROR "${target}: no test file tests/${name}")
    endif()
    list(REMOVE_ITEM sources ${file})
    list(APPEND threaded ${file})
  endforeach()
  if(sources)
    porvalis_test_executable(${target} "${sources}" "${ARG_LABELS}")
  endif()
  if(threaded)
    porvalis_test_executable(${target}Threads "${threaded}" threads)
    add_dependencies(porvalis_thread_tests ${target}Threads)
  endif()
endfunction()

# One test executable of porvalis_add_tests, with its caller's LIBS, DEFINITIONS, DEPENDS and BUNDLES.
function(porvalis_test_executable name files labels)
  add_executable(${name} ${files})
  porvalis_batches(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main porvalis_warnings)
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  foreach(dependency IN LISTS ARG_DEPENDS)
    add_dependencies(${name} ${dependency})
  endforeach()
  foreach(module IN LISTS ARG_BUNDLES)
    porvalis_resource_bundle(${name} ${module} ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
  porvalis_discover_tests(${name}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "PORVALIS_TEST_SUPPORT=${PORVALIS_ROOT}/tests/support")
endfunction()
