#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <optional>

#include "KestrinUI/System/LoginItem.h"

class QClipboard;

namespace kestrin::ui {

// What an open panel asks for. `types` are MIME type names; empty means any file.
struct OpenAsk {
    bool folders = false;  // folders instead of files
    QStringList types;
    bool multiple = false;
    std::optional<QUrl> start;
    std::optional<QString> message;
    std::optional<QString> prompt;  // the accept button's title
    bool canCreateFolders = false;
};

// What a save panel asks for. `types` are MIME type names; empty means any file.
struct SaveAsk {
    QString name;
    QStringList types;
    std::optional<QUrl> start;
};

// Every side effect the kit's views and the application's model cause in the system. The live
// record calls the desktop; tests build one whose closures record what they were asked, with
// `isLive` false. All closures run on the main thread; the panels block until the user answers.
//
// Under the test host, every live closure and a live `pasteboard()` stop the process with a
// fatal error naming the call ("Quit under the test host: a test reached the live system calls").
struct MacCalls {
    // Learns, once the opener has answered, whether a program took what was asked.
    using Done = std::function<void(bool opened)>;

    bool isLive = false;
    // The entry's state, answered later on the main thread: the copy is read off it.
    std::function<void(std::function<void(LoginItem::State)> answer)> loginState;
    // Turns the entry on or off, then answers on the main thread: none, or the failure
    // (std::system_error; LoginItem::CopyOthersCanChange when `loginState`'s note says why).
    std::function<void(bool on, LoginItem::Done done)> setLogin;
    std::function<void()> openLoginItems;
    std::function<void()> quit;
    // The live record opens only https, a mailto to the configured support address and the
    // settings panes of Links; anything else is logged by its scheme and not opened, since
    // catalog URLs reach it. The live `open` and `reveal` tell the window asked in, through
    // `tellWindow`, when nothing opened what was asked, so no caller can leave the user waiting.
    std::function<void(const QUrl&)> open;
    std::function<void(const QList<QUrl>&)> reveal;
    std::function<QList<QUrl>(const OpenAsk&)> openPanel;          // cancelled: empty
    std::function<std::optional<QUrl>(const SaveAsk&)> savePanel;  // cancelled: none
    QClipboard* board = nullptr;
    // The test-host flag the live record was made with; it also guards `pasteboard()`.
    bool testHost = false;
    // Called on the main thread as something is asked to open, so that it knows the window asked
    // in: the answer it returns, once given whether a program took `target` (as `shownAs` names
    // it), tells that window when none did. None: nobody is told.
    std::function<Done(const QString& target)> tellWindow;

    // `board`; a live record under the test host stops ("the general pasteboard").
    QClipboard* pasteboard() const;
    // Shows the file or folder at `path` in the file manager through `reveal`; nothing without one.
    void revealPath(const std::filesystem::path& path) const;
    // The answer for what was asked to open: `tellWindow`'s for `target`, else one that tells nobody.
    Done answerFor(const QString& target) const;
    // What the user knows a link or file as: a local file's path, else the link as a person reads
    // it (`platform::readableUrl`): Unicode shown, every escape of an ASCII character kept, so that a
    // copy of it opens the same thing, and no password.
    static QString shownAs(const QUrl& url);

    // The refusal text when a model is handed live calls under the test host; none otherwise.
    static std::optional<QString> modelRefusal(bool isLive, bool testHost);
    // Stops the process with the refusal text when there is one; a model calls it before it
    // stores its calls.
    static void checkForModel(const MacCalls& calls, bool testHost);
};

}  // namespace kestrin::ui
