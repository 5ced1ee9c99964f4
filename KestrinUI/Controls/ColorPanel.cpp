/*
 * Keeps the panel's colour and alpha option in C++ and mirrors them into a Qt Quick dialog that is
 * created lazily. Setters store the value and forward it only if the dialog exists; present()
 * creates the dialog when needed, then copies the stored state into it. An accepted dialog comes
 * back through dialogAccepted() and pick(), which announces the colour.
 */
#include "KestrinUI/Controls/ColorPanel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace kestrin::ui {
namespace {

// QColorDialogOptions::ShowAlphaChannel, as QtQuick.Dialogs exposes it.
constexpr int showAlphaChannel = 0x00000001;

QQuickWindow* windowOf(QObject* near) {
    if (auto* item = qobject_cast<QQuickItem*>(near)) return item->window();
    return qobject_cast<QQuickWindow*>(near);
}

}  // namespace

ColorPanel& ColorPanel::shared() {
    static auto* panel = new ColorPanel;
    return *panel;
}

ColorPanel* ColorPanel::create(QQmlEngine*, QJSEngine*) {
    // The instance belongs to C++; without this the QML engine could delete an object that
    // shared() still hands out.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void ColorPanel::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    if (dialog_) dialog_->setProperty("selectedColor", color_);
    emit colorChanged();
}

void ColorPanel::setShowsAlpha(bool shows) {
    showsAlpha_ = shows;
    if (dialog_) dialog_->setProperty("options", shows ? showAlphaChannel : 0);
    emit showsAlphaChanged();
}

void ColorPanel::orderFront(QObject* near) {
    ++fronted_;
    present(near);
}

void ColorPanel::pick(const QColor& color) {
    // Set directly rather than through setColor, so accepting the same colour again still emits
    // both signals.
    color_ = color;
    emit colorChanged();
    emit picked(color);
}

void ColorPanel::dialogAccepted() {
    pick(dialog_->property("selectedColor").value<QColor>());
}

void ColorPanel::present(QObject* near) {
    auto* window = windowOf(near);
    if (!dialog_) {
        auto* engine = qmlEngine(near);
        // A window made in C++ may have no QML engine of its own, so its content item is tried
        // next.
        if (!engine && window && window->contentItem()) engine = qmlEngine(window->contentItem());
        if (!engine) return;
        QQmlComponent component(engine);
        component.setData("import QtQuick.Dialogs\nColorDialog { modality: Qt.NonModal }", {});
        dialog_ = component.create();
        if (!dialog_) {
            qWarning("ColorPanel: %s", qPrintable(component.errorString()));
            return;
        }
        dialog_->setParent(this);
        connect(dialog_.data(), SIGNAL(accepted()), this, SLOT(dialogAccepted()));
    }
    // Values set before the dialog existed were only stored, so both are written again at each
    // opening.
    dialog_->setProperty("options", showsAlpha_ ? showAlphaChannel : 0);
    dialog_->setProperty("selectedColor", color_);
    if (window) dialog_->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow*>(window)));
    QMetaObject::invokeMethod(dialog_, "open");
}

}  // namespace kestrin::ui
