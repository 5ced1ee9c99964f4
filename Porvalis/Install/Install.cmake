# The install: the bundle, its desktop entry and its icon in the XDG places, so that launchers and
# notification servers find the hub by its bundle identifier (the application's desktop file name).
#   <prefix>/lib/porvalis/Porvalis.app
#   <prefix>/share/applications/<bundle id>.desktop
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/<bundle id>.png
qt_add_executable(PorvalisIconWriter ${CMAKE_CURRENT_LIST_DIR}/IconWriter.cpp)
target_link_libraries(PorvalisIconWriter PRIVATE PorvalisViews Qt6::Gui porvalis_warnings)

set(PORVALIS_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
add_custom_command(OUTPUT ${PORVALIS_ICON_DIR}/256x256/apps/${PORVALIS_BUNDLE_ID}.png
  COMMAND PorvalisIconWriter ${PORVALIS_ICON_DIR} ${PORVALIS_BUNDLE_ID}
  DEPENDS PorvalisIconWriter
  COMMENT "Drawing the hub's icon")
add_custom_target(PorvalisIcons ALL DEPENDS ${PORVALIS_ICON_DIR}/256x256/apps/${PORVALIS_BUNDLE_ID}.png)
# Whatever builds the app alone (the app and demo build presets) builds what the install takes too.
add_dependencies(Porvalis PorvalisIcons)

install(DIRECTORY ${PORVALIS_APP_DIR} DESTINATION lib/porvalis USE_SOURCE_PERMISSIONS)
install(DIRECTORY ${PORVALIS_ICON_DIR} DESTINATION share/icons)
# The entry names the installed executable, known only at install time (`--prefix` may move it).
install(CODE "
  set(PORVALIS_BUNDLE_ID \"${PORVALIS_BUNDLE_ID}\")
  set(PORVALIS_EXEC \"\${CMAKE_INSTALL_PREFIX}/lib/porvalis/Porvalis.app/Contents/MacOS/Porvalis\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${PORVALIS_BUNDLE_ID}.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/porvalis.desktop.in\" \"\${entry}\" @ONLY)
")

# Installs the ci build into a scratch prefix and checks what landed there.
add_test(NAME PorvalisInstall
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                 -DBUNDLE_ID=${PORVALIS_BUNDLE_ID} -P ${CMAKE_CURRENT_LIST_DIR}/InstallCheck.cmake)
set_tests_properties(PorvalisInstall PROPERTIES LABELS headless RUN_SERIAL TRUE)
if(CMAKE_GENERATOR STREQUAL "Ninja")
  add_test(NAME PorvalisPresetsBuildTheInstall
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPRESETS=${PORVALIS_ROOT}/CMakePresets.json
                   -DICONS=Porvalis/PorvalisIcons
                   -P ${CMAKE_CURRENT_LIST_DIR}/PresetTargetsCheck.cmake)
  set_tests_properties(PorvalisPresetsBuildTheInstall PROPERTIES LABELS headless)
endif()
