/*
 * Filters dropped URLs in two stages: local files pass first, then the accept callback judges
 * each, and the survivors go to the take callback as one list. Script functions are wrapped as C++
 * ones, so the filtering deals with a single kind.
 */
#include "KestrinUI/DoingPieces/FileDrop.h"

#include <QJSEngine>
#include <algorithm>

namespace kestrin::ui {

FileDrop::FileDrop(QObject* parent) : QObject(parent) {}

FileDrop::FileDrop(Accepts accepts, Take take, QObject* parent)
    : QObject(parent), accepts_(std::move(accepts)), take_(std::move(take)) {}

void FileDrop::setRefused(bool refused) {
    if (refused == refused_) return;
    refused_ = refused;
    emit refusedChanged();
}

void FileDrop::setTargeted(bool targeted) {
    if (targeted == targeted_) return;
    targeted_ = targeted;
    emit targetedChanged();
}

void FileDrop::setAccepts(const QJSValue& accepts) {
    acceptsFunction_ = accepts;
    accepts_ = [this](const QUrl& url) {
        // The engine is looked up at call time; without one, or with a value that is not a
        // function, the file is turned down.
        auto* engine = qjsEngine(this);
        if (!engine || !acceptsFunction_.isCallable()) return false;
        return acceptsFunction_.call({engine->toScriptValue(url)}).toBool();
    };
}

void FileDrop::setTake(const QJSValue& take) {
    takeFunction_ = take;
    take_ = [this](const QList<QUrl>& urls) {
        auto* engine = qjsEngine(this);
        if (!engine || !takeFunction_.isCallable()) return;
        takeFunction_.call({engine->toScriptValue(urls)});
    };
}

void FileDrop::load(const QList<QUrl>& urls) {
    QList<QUrl> files;
    for (const auto& url : urls) {
        if (url.isLocalFile()) files.append(url);
    }
    // A drop without local files arrives as an empty list, which does not count as refused.
    finish(files);
}

void FileDrop::finish(const QList<QUrl>& urls) {
    QList<QUrl> kept;
    for (const auto& url : urls) {
        if (accepts_ && accepts_(url)) kept.append(url);
    }
    // Written on every drop, also when unchanged: each drop tells its watchers how it went.
    refused_ = !urls.isEmpty() && kept.isEmpty();
    emit refusedChanged();
    if (!kept.isEmpty() && take_) take_(kept);
}

bool FileDrop::carriesFiles(const QList<QUrl>& urls) {
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

QList<qreal> FileDrop::dashPattern(qreal lineWidth) {
    // Qt measures dashes in line widths, so the division keeps them 6 and 5 long: a width of 2
    // gives 3 and 2.5. The width must not be 0.
    return {6 / lineWidth, 5 / lineWidth};
}

}  // namespace kestrin::ui
