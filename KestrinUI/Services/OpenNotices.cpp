/*
 * Holds a single notice for the process, where a new one replaces the last. Failures arrive
 * through report() or the callback from tellWindow(), refusals through tellRefused(); both end in
 * show(), and dismiss() or take() clears the notice. The views registered with addView() are what
 * shownIn() consults to choose a window.
 */
#include "KestrinUI/Services/OpenNotices.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <vector>

#include "KestrinKit/Text/Copy.h"
#include "KestrinKit/Text/CopyKeys.h"

namespace kestrin::ui {

OpenNotices& OpenNotices::instance() {
    static OpenNotices notices;
    return notices;
}

OpenNotices* OpenNotices::create(QQmlEngine*, QJSEngine*) {
    // The instance is a static object, which an engine must not delete.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void OpenNotices::report(const QString& target, QWindow* window, const QString& copyable) {
    const auto& key = copyKey("open.nothingOpened");
    const std::vector<FormatArgument> arguments{target.toStdString()};
    show(QString::fromStdString(Copy::table().format(key.key, key.english, arguments)), window, copyable);
}

void OpenNotices::addView(QQuickItem* view) {
    // Entries of destroyed views are dropped at each registration, so the list does not grow as
    // windows come and go.
    std::erase_if(views_, [](const QPointer<QQuickItem>& each) { return each.isNull(); });
    if (view) views_.emplace_back(view);
}

QWindow* OpenNotices::shownIn(QWindow* asked) const {
    const auto showsNotices = [this](const QWindow* window) {
        return std::ranges::any_of(
            views_, [window](const QPointer<QQuickItem>& view) { return view && view->window() == window; });
    };
    // The answer may come after the window asked in has closed (a sheet closes as it hands the
    // report on), or that window may show no notices (the tray's panel).
    for (auto* window = asked; window; window = window->transientParent()) {
        if (window->isVisible() && showsNotices(window)) return window;
    }
    // This fallback asks for visibility and the name, not for a registered view.
    for (auto* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->objectName() == QLatin1String("main")) return window;
    }
    return nullptr;
}

void OpenNotices::show(QString text, QWindow* window, QString copyable, std::vector<Offer> offers) {
    text_ = std::move(text);
    window_ = window;
    copyable_ = std::move(copyable);
    offers_ = std::move(offers);
    // Emitted once all four parts are replaced, so a reader never sees the new text beside the old
    // offers.
    emit changed();
}

QStringList OpenNotices::offerTitles() const {
    QStringList titles;
    for (const auto& offer : offers_) titles.append(offer.title);
    return titles;
}

void OpenNotices::tellRefused(const QString& text, std::vector<Offer> offers) {
    auto& notices = instance();
    notices.show(text, notices.shownIn(QGuiApplication::focusWindow()), {}, std::move(offers));
}

void OpenNotices::dismiss() {
    // An empty text stands for no notice, so a second dismiss emits nothing.
    if (text_.isEmpty()) return;
    text_.clear();
    window_ = nullptr;
    copyable_.clear();
    offers_.clear();
    emit changed();
}

void OpenNotices::take(int index) {
    // With two offers, 0 and 1 pass, while -1 and 2 return and leave the notice up.
    if (index < 0 || index >= static_cast<int>(offers_.size())) return;
    // Closed first: what the offer does may bring up a notice or a dialog of its own.
    const auto run = offers_[static_cast<std::size_t>(index)].run;
    // `run` is a copy because this clears offers_, where a reference would be left dangling.
    dismiss();
    if (run) run();
}

MacCalls::Done OpenNotices::tellWindow(const QString& target, const QString& copyable) {
    // The focus is read when the callback is made, not when it is called. The QPointer becomes
    // null if that window is destroyed meanwhile, and shownIn() then goes straight to the main
    // window.
    return [target, copyable, asked = QPointer<QWindow>(QGuiApplication::focusWindow())](bool opened) {
        if (!opened) instance().report(target, instance().shownIn(asked), copyable);
    };
}

}  // namespace kestrin::ui
