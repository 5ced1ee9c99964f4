#pragma once
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "KestrinKit/Storage/TestHost.h"

class QQmlComponent;
class QQuickItem;

namespace kestrin::ui {

class EscapeWindow;

// A stand-alone window whose whole surface is QML content: frameless and transparent, with its own
// close and minimise buttons top left, moved by its background, centred on first show, closed by
// Escape when asked, optionally asking `shouldClose` first, and (unless resizable) as high as its
// content's implicit height. The window is made on the first `show` and kept; the content is made
// when not hosted and destroyed when the window closes, after which `onClose` runs once.
// Main thread only.
class GlassWindow : public QObject {
    Q_OBJECT

public:
    // `testHost`: never activate the window (tests run beside the user's desktop).
    GlassWindow(bool resizable, bool closesOnEscape, bool testHost = kestrin::TestHost::isActive(),
                QObject* parent = nullptr);
    ~GlassWindow() override;

    // `onClose` and `shouldClose` replace the stored ones when given; `content` is created only
    // when nothing is hosted (its root must be an item), in the component's engine, with
    // `properties` set before its bindings first run.
    void show(const QString& title, QSizeF size, std::function<void()> onClose,
              std::function<bool()> shouldClose, QQmlComponent* content, const QVariantMap& properties = {});
    bool isVisible() const;
    // Closes without asking `shouldClose`; `onClose` still runs.
    void close();
    EscapeWindow* window() const;
    QQuickItem* content() const { return content_; }

private:
    void makeWindow(QSizeF size, QQmlComponent* content);
    void host(QQmlComponent* content, const QVariantMap& properties);
    void followHeight();
    void willClose();

    bool resizable_;
    bool closesOnEscape_;
    bool testHost_;
    std::unique_ptr<EscapeWindow> window_;
    QPointer<QQuickItem> content_;
    QPointer<QQuickItem> buttons_;
    bool hosted_ = false;
    std::function<void()> onClose_;
};

}  // namespace kestrin::ui
