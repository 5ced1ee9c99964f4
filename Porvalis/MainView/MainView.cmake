# The main view: its header, the card grid and the card tile, the bottom bar, and the C++ rules
# and bridges they read.
file(GLOB main_view_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
target_sources(PorvalisViews PRIVATE ${main_view_sources})
qt_target_qml_sources(PorvalisViews QML_FILES
  MainView/BottomBar.qml
  MainView/MainView.qml
  MainView/Header.qml
  MainView/GridArea.qml
  MainView/CardTile.qml
  MainView/TileMore.qml)
# The type registrations include registered headers by file name.
target_include_directories(PorvalisViews PRIVATE ${CMAKE_CURRENT_LIST_DIR})
add_subdirectory(MainView/tests)
