#pragma once
#include <QtQml/qqmlregistration.h>
#include <QQuickWindow>

namespace kestrin::ui {

// The borderless panel that hangs from the top edge: transparent, above other windows, never
// taking the keyboard focus, absent from the task bar and the window cycle. With `allSpaces` it
// shows on every desktop. X11 has no window levels: `levelOffset` is kept for the caller and
// changes nothing. On Wayland the panel cannot be placed (there is no layer-shell here).
class NotchPanel : public QQuickWindow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int levelOffset READ levelOffset WRITE setLevelOffset NOTIFY levelOffsetChanged)
    Q_PROPERTY(bool allSpaces READ allSpaces WRITE setAllSpaces NOTIFY allSpacesChanged)

public:
    // The level above which the panel would sit on a platform with window levels.
    static constexpr int baseLevel = 24;

    explicit NotchPanel(QWindow* parent = nullptr);

    int levelOffset() const { return levelOffset_; }
    void setLevelOffset(int offset);
    bool allSpaces() const { return allSpaces_; }
    void setAllSpaces(bool all);

signals:
    void levelOffsetChanged();
    void allSpacesChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyDesktops();

    int levelOffset_ = 0;
    bool allSpaces_ = false;
};

}  // namespace kestrin::ui
