# The settings window: its view, the C++ it reads, and the window that shows it.
target_sources(PorvalisViews PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HubNotesCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsWindow.cpp)
qt_target_qml_sources(PorvalisViews QML_FILES SettingsWindow/SettingsRoot.qml)
# The type registrations include registered headers by file name.
target_include_directories(PorvalisViews PRIVATE ${CMAKE_CURRENT_LIST_DIR})
add_subdirectory(SettingsWindow/tests)
