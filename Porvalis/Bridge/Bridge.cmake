# What every view's bridge to the application model shares, the model's type as QML names it, and the
# hub's texts as QML reads them.
target_sources(PorvalisViews PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HubCopyText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HubCopyText.h
  ${CMAKE_CURRENT_LIST_DIR}/ModelBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelBridge.h
  ${CMAKE_CURRENT_LIST_DIR}/PorvalisModelType.h)
# The type registrations include registered headers by file name.
target_include_directories(PorvalisViews PRIVATE ${CMAKE_CURRENT_LIST_DIR})
