# The tray item and its status menu, with the C++ they read.
target_sources(PorvalisViews PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StatusController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusMenuSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatusMenuState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrayPort.cpp)
qt_target_qml_sources(PorvalisViews QML_FILES MenuBar/StatusMenu.qml)
# The type registrations include registered headers by file name.
target_include_directories(PorvalisViews PRIVATE ${CMAKE_CURRENT_LIST_DIR})
add_subdirectory(MenuBar/tests)
