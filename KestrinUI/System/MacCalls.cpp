#include "KestrinUI/System/MacCalls.h"

#include "KestrinUI/System/TestHostGuard.h"

namespace kestrin::ui {

QClipboard* MacCalls::pasteboard() const {
    guardTestHost(isLive && testHost, "the general pasteboard");
    return board;
}

void MacCalls::revealPath(const std::filesystem::path& path, Done done) const {
    if (reveal) reveal({QUrl::fromLocalFile(QString::fromStdString(path.string()))}, std::move(done));
}

std::optional<QString> MacCalls::modelRefusal(bool isLive, bool testHost) {
    if (!isLive || !testHost) return std::nullopt;
    return QStringLiteral("a model under the test host holds the live system calls: pass recording ones");
}

void MacCalls::checkForModel(const MacCalls& calls, bool testHost) {
    if (const auto refusal = modelRefusal(calls.isLive, testHost)) qFatal("%s", qUtf8Printable(*refusal));
}

}  // namespace kestrin::ui
