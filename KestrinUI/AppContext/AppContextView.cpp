/*
 * Answers each getter from the shared AppContext at the time of the call. Text is converted from
 * UTF-8 to a new QString, while the box count and accent are passed through; nothing is cached in
 * the view.
 */
#include "KestrinUI/AppContext/AppContextView.h"

#include <utility>

namespace kestrin::ui {

// The pointer is moved in, which saves a second change of the reference count.
AppContextView::AppContextView(std::shared_ptr<const AppContext> context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {}

QString AppContextView::bundleId() const {
    return QString::fromStdString(context_->bundleId());
}

QString AppContextView::productName() const {
    return QString::fromStdString(context_->product().name);
}

QString AppContextView::boxName() const {
    return QString::fromStdString(context_->product().boxName);
}

qint64 AppContextView::boxCount() const {
    return context_->product().boxCount;
}

Accent AppContextView::accent() const {
    return context_->accent();
}

QString AppContextView::version() const {
    return QString::fromStdString(context_->version());
}

QString AppContextView::build() const {
    return QString::fromStdString(context_->build());
}

}  // namespace kestrin::ui
