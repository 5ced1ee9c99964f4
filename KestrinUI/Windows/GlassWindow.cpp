/*
 * Shows one QML item in a window that outlives it: the first show makes the window and its
 * buttons, and a show with nothing hosted creates the content. Size then flows both ways: the
 * window's size is copied onto the content, while changes of the content's implicit height go
 * through WindowHeight to the window's geometry. When the window closes, the content goes and the
 * close callback runs, so the next show can host new content in the same window.
 */
#include "KestrinUI/Windows/GlassWindow.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include "KestrinUI/Windows/EscapeWindow.h"
#include "KestrinUI/Windows/WindowHeight.h"

namespace kestrin::ui {

namespace {

QScreen* screenOf(const QWindow& window) {
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

}  // namespace

GlassWindow::GlassWindow(bool resizable, bool closesOnEscape, bool testHost, QObject* parent)
    : QObject(parent), resizable_(resizable), closesOnEscape_(closesOnEscape), testHost_(testHost) {}

GlassWindow::~GlassWindow() {
    // A visual parent does not own its items, so both are deleted here, while the window still
    // exists; a QPointer already cleared makes the delete do nothing.
    delete content_;
    delete buttons_;
}

void GlassWindow::show(const QString& title, QSizeF size, std::function<void()> onClose,
                       std::function<bool()> shouldClose, QQmlComponent* content,
                       const QVariantMap& properties) {
    if (onClose) onClose_ = std::move(onClose);
    if (!window_) makeWindow(size, content);
    if (shouldClose) window_->setShouldClose(std::move(shouldClose));
    // While content is hosted, a further show ignores `content` and `properties` and only renews
    // callbacks, title and stacking.
    if (!hosted_) host(content, properties);
    window_->setTitle(title);
    window_->show();
    window_->raise();
    if (!testHost_) window_->requestActivate();
}

bool GlassWindow::isVisible() const {
    return window_ && window_->isVisible();
}

void GlassWindow::close() {
    if (window_) window_->closeWithoutAsking();
}

EscapeWindow* GlassWindow::window() const {
    return window_.get();
}

void GlassWindow::makeWindow(QSizeF size, QQmlComponent* content) {
    window_ = std::make_unique<EscapeWindow>();
    window_->setClosesOnEscape(closesOnEscape_);
    const QSize pixels = size.toSize();
    window_->resize(pixels);
    // Only the width is pinned: the height must stay free for followHeight to change it.
    if (!resizable_) {
        window_->setMinimumWidth(pixels.width());
        window_->setMaximumWidth(pixels.width());
    }
    if (auto* screen = screenOf(*window_)) {
        const QRect area = screen->availableGeometry();
        window_->setPosition(area.center() - QPoint(pixels.width() / 2, pixels.height() / 2));
    }
    connect(window_.get(), &EscapeWindow::willClose, this, &GlassWindow::willClose);
    const auto fit = [this] {
        if (content_) content_->setSize(window_->size());
    };
    connect(window_.get(), &QWindow::widthChanged, this, fit);
    connect(window_.get(), &QWindow::heightChanged, this, fit);

    // The close and minimise buttons sit above the content and stay with the window.
    if (auto* engine = content ? content->engine() : nullptr) {
        QQmlComponent buttons(engine);
        buttons.setData("import KestrinUI\nWindowButtons {}",
                        QUrl(QStringLiteral("glass-window-buttons.qml")));
        buttons_ = qobject_cast<QQuickItem*>(buttons.create());
        if (buttons_) {
            buttons_->setParentItem(window_->contentItem());
            buttons_->setZ(1);
        }
    }
}

void GlassWindow::host(QQmlComponent* content, const QVariantMap& properties) {
    if (!content) return;
    // Set before creation can fail, so a component whose root is no item is not tried again until
    // the window has closed.
    hosted_ = true;
    QObject* made = content->beginCreate(content->engine()->rootContext());
    if (made && !properties.isEmpty()) content->setInitialProperties(made, properties);
    content_ = qobject_cast<QQuickItem*>(made);
    if (!content_) {
        delete made;
        return;
    }
    // Parent and size are in place before completeCreate, so completion handlers already see the
    // real window size.
    content_->setParentItem(window_->contentItem());
    content_->setSize(window_->size());
    content->completeCreate();
    QQmlEngine::setObjectOwnership(content_, QQmlEngine::CppOwnership);
    connect(content_, &QQuickItem::implicitHeightChanged, this, &GlassWindow::followHeight);
    // Height changes during creation came before the connection, so the current height is applied
    // once by hand.
    followHeight();
}

void GlassWindow::followHeight() {
    if (!window_ || !content_) return;
    std::optional<QRectF> available;
    if (auto* screen = screenOf(*window_)) available = QRectF(screen->availableGeometry());
    const auto frame =
        WindowHeight::follow(QRectF(window_->geometry()), content_->implicitHeight(), available, resizable_);
    if (!frame) return;
    window_->setGeometry(frame->toRect());
    // The window tells of its new size on a later turn; the content takes it now.
    content_->setSize(frame->size());
}

void GlassWindow::willClose() {
    // Later, as the close may come from a handler inside the content itself.
    if (content_) {
        content_->setParentItem(nullptr);
        content_->deleteLater();
        content_ = nullptr;
    }
    hosted_ = false;
    // Emptied before the call, so a show from inside the callback can store a new one without
    // losing it.
    const auto onClose = std::exchange(onClose_, nullptr);
    if (onClose) onClose();
}

}  // namespace kestrin::ui
