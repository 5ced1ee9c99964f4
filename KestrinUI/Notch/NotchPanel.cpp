/*
 * A frameless, transparent window that stays on top, takes no focus and can show on every desktop.
 * The desktop choice is stored at once but reaches X11 only while a native window exists, so it is
 * applied on change and again on each show.
 */
#include "NotchPanel.h"

#include "KestrinUI/X11/X11Props.h"

namespace kestrin::ui {
namespace {

constexpr std::uint32_t everyDesktop = 0xFFFFFFFF;
constexpr std::uint32_t addState = 1;
constexpr std::uint32_t removeState = 0;

}  // namespace

NotchPanel::NotchPanel(QWindow* parent) : QQuickWindow(parent) {
    // Qt turns the stays-on-top hint into _NET_WM_STATE_ABOVE on X11.
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setColor(Qt::transparent);
}

void NotchPanel::setLevelOffset(int offset) {
    // A negative offset is ignored without a signal.
    if (offset < 0 || offset == levelOffset_) return;
    levelOffset_ = offset;
    emit levelOffsetChanged();
}

void NotchPanel::setAllSpaces(bool all) {
    if (all == allSpaces_) return;
    allSpaces_ = all;
    applyDesktops();
    emit allSpacesChanged();
}

void NotchPanel::showEvent(QShowEvent* event) {
    // The base class goes first. Window managers drop a window's state when it is hidden, so each
    // show asks again.
    QQuickWindow::showEvent(event);
    applyDesktops();
}

void NotchPanel::applyDesktops() {
    // Checked before winId, which would otherwise create the native window.
    if (!handle() || !X11Props::available()) return;
    const auto id = static_cast<X11Props::Window>(winId());
    if (allSpaces_) X11Props::setCardinal(id, "_NET_WM_DESKTOP", everyDesktop);
    // A managed window changes desktops only when the window manager is asked.
    X11Props::tellWindowManager(
        id, "_NET_WM_STATE",
        {allSpaces_ ? addState : removeState, X11Props::atom("_NET_WM_STATE_STICKY"), 0, 1, 0});
}

}  // namespace kestrin::ui
