/*
 * Sorts a URL into a kind, then acts on that kind. `kind` decides from the URL and the support
 * address, without side effects; `open` passes web and mail links to `browse` and settings panes
 * to a program started by `run`. `done` is called directly for panes and refusals, and from the
 * callback given to `browse` for the rest. Failures are logged before `done` hears false.
 */
#include "KestrinUI/System/UrlOpener.h"

#include <QUrlQuery>

#include "KestrinUI/System/Links.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Log/Logger.h"

namespace kestrin::ui {
namespace {

// A mail link names its recipients in the path and in "to", "cc" and "bcc" fields; only the
// support address alone may stand there.
bool onlyTo(const QUrl& url, const QString& address) {
    if (url.path().compare(address, Qt::CaseInsensitive) != 0) return false;
    for (const auto& [key, value] : QUrlQuery(url).queryItems()) {
        // Lowercased so that "BCC" counts too; other fields, such as a subject, are let through.
        const auto field = key.toLower();
        if (field == "to" || field == "cc" || field == "bcc") return false;
    }
    return true;
}

const platform::Logger& log() {
    static const platform::Logger logger(platform::Bundle::main().identifier().value_or("kestrin"),
                                         "MacCalls");
    return logger;
}

}  // namespace

UrlOpener::Kind UrlOpener::kind(const QUrl& url, const std::optional<QString>& supportAddress) {
    if (!url.isValid()) return Kind::refused;
    const auto scheme = url.scheme().toLower();
    // A user name before the host can pass one host off as another
    // ("https://quellmark.example@evil.example/"), and no page of ours needs one.
    if (scheme == "https" && !url.host().isEmpty() && url.userInfo().isEmpty() &&
        !url.authority(QUrl::FullyEncoded).contains('@'))
        return Kind::web;
    // The empty check matters: an empty address would equal the empty path of "mailto:?subject=x".
    if (scheme == "mailto" && supportAddress && !supportAddress->isEmpty() && onlyTo(url, *supportAddress)) {
        return Kind::supportMail;
    }
    if (Links::isSettingsPane(url)) return Kind::settingsPane;
    return Kind::refused;
}

void UrlOpener::open(const QUrl& url, std::function<void(bool opened)> done) const {
    // Lets every path below call `done` unchecked.
    if (!done) done = [](bool) {};
    switch (kind(url, supportAddress)) {
        case Kind::web:
        case Kind::supportMail:
            // The scheme is copied because the callback may run after `open` has returned, when
            // `url` may be gone.
            return browse(url, [scheme = url.scheme().toStdString(), done = std::move(done)](bool opened) {
                if (!opened) log().notice("no program opened a link with the scheme \"{}\"", scheme);
                done(opened);
            });
        case Kind::settingsPane:
            if (auto command = Links::settingsCommand(url, currentDesktop)) {
                // Takes the program off the front, leaving only its arguments in `command` for
                // `run`.
                const auto program = command->takeFirst();
                if (run(program, *command)) return done(true);
                log().notice("{} did not start to show {}", program.toStdString(),
                             url.toString().toStdString());
            } else {
                log().notice("no settings program for this desktop shows {}", url.toString().toStdString());
            }
            return done(false);
        case Kind::refused:
            log().notice("not opening a link with the scheme \"{}\"", url.scheme().toStdString());
            return done(false);
    }
    done(false);
}

}  // namespace kestrin::ui
