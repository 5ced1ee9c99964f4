# The confirmation dialog of the main view, with the C++ it reads.
target_sources(PorvalisViews PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConfirmationCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfirmationContent.cpp)
qt_target_qml_sources(PorvalisViews QML_FILES Confirmations/Confirmations.qml)
# The type registrations include registered headers by file name.
target_include_directories(PorvalisViews PRIVATE ${CMAKE_CURRENT_LIST_DIR})
