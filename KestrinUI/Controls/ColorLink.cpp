/*
 * Passes the shared panel's picks on to whichever link opened it last. open() takes the current
 * slot before it touches the panel, and the handler it connects checks that slot on each pick, so
 * a link that has been displaced stays connected but silent until it is opened again.
 */
#include "KestrinUI/Controls/ColorLink.h"

namespace kestrin::ui {
namespace {

QPointer<ColorLink>& currentLink() {
    static QPointer<ColorLink> link;
    return link;
}

void makeCurrent(ColorLink* link) {
    const QPointer<ColorLink> before = currentLink();
    // The slot changes before either signal goes out, so handlers of both links already read the
    // new state from isCurrent().
    currentLink() = link;
    if (before == link) return;
    if (before) emit before->currentChanged();
    if (link) emit link->currentChanged();
}

}  // namespace

ColorLink::ColorLink(QObject* parent) : ColorLink(&ColorPanel::shared(), parent) {}

ColorLink::ColorLink(ColorPanel* panel, QObject* parent) : QObject(parent), panel_(panel) {}

ColorLink::~ColorLink() {
    QObject::disconnect(token_);
}

ColorLink* ColorLink::current() {
    return currentLink();
}

void ColorLink::open(const QColor& color, bool supportsOpacity, QObject* near) {
    makeCurrent(this);
    panel_->setShowsAlpha(supportsOpacity);
    panel_->setColor(color);
    if (!token_) {
        token_ = connect(panel_, &ColorPanel::picked, this, [this](const QColor& picked) {
            if (isCurrent()) emit this->picked(picked);
        });
    }
    panel_->orderFront(near ? near : parent());
}

void ColorLink::stop() {
    if (token_) {
        QObject::disconnect(token_);
        token_ = {};
    }
    if (isCurrent()) makeCurrent(nullptr);
}

}  // namespace kestrin::ui
