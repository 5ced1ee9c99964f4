#include "KestrinUI/Animated/FirstFrame.h"

namespace kestrin::ui {

FirstFrame::FirstFrame(QQuickWindow& window)
    // Asked first of a window on screen: one whose scene graph runs has drawn a frame already.
    : QObject(&window), pending_(!window.isExposed() || !window.isSceneGraphInitialized()) {
    // Emitted on the interface thread once a frame's items are polished, before the scene is taken.
    connect(&window, &QQuickWindow::afterAnimating, this, [this] { pending_ = false; });
    connect(&window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) pending_ = true;
    });
}

bool FirstFrame::ahead(QQuickWindow& window) {
    auto* watch = window.findChild<FirstFrame*>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch) watch = new FirstFrame(window);
    return !window.isExposed() || watch->pending_;
}

}  // namespace kestrin::ui
