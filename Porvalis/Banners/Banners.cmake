# The banners and the empty-filter notice of the main view, with the C++ they read.
target_sources(PorvalisViews PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BannerCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmptyFilterNotice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OtherCopyTexts.cpp)
qt_target_qml_sources(PorvalisViews QML_FILES
  Banners/BannerFrame.qml
  Banners/NewerBanner.qml
  Banners/OtherCopyBanner.qml
  Banners/SilentFolderBanner.qml
  Banners/EmptyFilter.qml)
# The type registrations include registered headers by file name.
target_include_directories(PorvalisViews PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(PorvalisViews PUBLIC PorvalisModel ICU::i18n)
add_subdirectory(Banners/tests)
