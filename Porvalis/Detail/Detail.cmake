# The detail page of one app, with the C++ rules it reads.
qt_target_qml_sources(PorvalisViews QML_FILES
  Detail/DetailPage.qml)
