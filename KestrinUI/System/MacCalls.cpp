/*
 * Puts the shared guards and fallbacks around a record of system closures: a fatal stop under the
 * test host, and a no-op where a closure is unset.
 */
#include "KestrinUI/System/MacCalls.h"

#include "KestrinUI/System/TestHostGuard.h"
#include "Platform/Url/ReadableUrl.h"

namespace kestrin::ui {

QClipboard* MacCalls::pasteboard() const {
    // Both flags must be set to stop: a record with `isLive` false hands out its `board` even
    // under the test host.
    guardTestHost(isLive && testHost, "the general pasteboard");
    return board;
}

void MacCalls::revealPath(const std::filesystem::path& path) const {
    if (reveal) reveal({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
}

MacCalls::Done MacCalls::answerFor(const QString& target) const {
    // Falls back both when `tellWindow` is unset and when it returns an empty function, so the
    // result can be called unchecked.
    if (auto answer = tellWindow ? tellWindow(target) : Done{}) return answer;
    return [](bool) {};
}

QString MacCalls::shownAs(const QUrl& url) {
    if (url.isLocalFile()) return url.toLocalFile();
    return QString::fromStdString(platform::readableUrl(url.toString(QUrl::FullyEncoded).toStdString()));
}

std::optional<QString> MacCalls::modelRefusal(bool isLive, bool testHost) {
    if (!isLive || !testHost) return std::nullopt;
    return QStringLiteral("a model under the test host holds the live system calls: pass recording ones");
}

void MacCalls::checkForModel(const MacCalls& calls, bool testHost) {
    if (const auto refusal = modelRefusal(calls.isLive, testHost)) qFatal("%s", qUtf8Printable(*refusal));
}

}  // namespace kestrin::ui
