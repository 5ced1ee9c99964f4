# The detail page of one app, with the C++ rules and the adaptor it reads.
target_sources(PorvalisViews PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DetailRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailRules.h
  ${CMAKE_CURRENT_LIST_DIR}/DetailSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetailSource.h)
qt_target_qml_sources(PorvalisViews QML_FILES
  Detail/DetailPage.qml
  Detail/DetailHeader.qml
  Detail/FactsCard.qml
  Detail/AccentGlow.qml
  Detail/WhatsNewBlock.qml
  Detail/Notes.qml
  Detail/WhatItDoes.qml
  Detail/ShotStrip.qml
  Detail/ShotViewer.qml
  Detail/LinkBlock.qml)
# The type registrations include registered headers by file name.
target_include_directories(PorvalisViews PRIVATE ${CMAKE_CURRENT_LIST_DIR})
add_subdirectory(Detail/tests)
