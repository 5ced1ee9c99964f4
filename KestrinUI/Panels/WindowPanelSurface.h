#pragma once
#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>

#include "KestrinUI/Panels/PanelSurface.h"

class QQuickItem;
class QQuickWindow;

namespace kestrin::ui {

// A window's root content item as the surface `PanelMotion` animates: its `opacity`, and its
// `scale` about the nearest of the item's nine transform origins to the anchor (the top centre
// is (w/2, 0)). Main thread only.
class WindowPanelSurface : public QObject, public PanelSurface {
    Q_OBJECT

public:
    explicit WindowPanelSurface(QQuickWindow* window, QObject* parent = nullptr);

    void setContent(QQuickItem* content);

    QObject* lifetime() override { return this; }
    bool isVisible() const override;
    bool hasContent() const override { return content_ != nullptr; }
    double currentOpacity() const override;
    bool isFadingOut() const override { return fadingOut_; }
    void showPanel(bool makeKey) override;
    void hidePanel() override;
    void fadeIn(double from, const Motion::Animation& timing) override;
    void grow(double scale, QPointF anchor, const Motion::Animation& spring) override;
    void stopGrow() override;
    void fadeOut(const Motion::Animation& timing) override;
    void stopFadeOut() override;

private:
    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> content_;
    QPropertyAnimation fade_;
    QPropertyAnimation growth_;
    bool fadingOut_ = false;
};

}  // namespace kestrin::ui
