#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace kestrin::ui::DesktopPrograms {

// The desktop's own programs, started by argument vector, never through a shell.

bool installed(const QString& program);
// Starts `program` detached; false when it is not installed or does not start. For programs that
// stay open (a settings program): starting is their whole outcome.
bool start(const QString& program, const QStringList& arguments);
// Runs `program` and tells `done` whether it ended with exit status 0: at once when it is not
// installed or does not start, else later in the calling thread's event loop (false when it fails
// or crashes). For openers (xdg-open, xdg-email), which start the handler and exit non-zero when
// there is none; one that waits for its handler answers when the handler closes. The interface
// thread never waits for it.
void run(const QString& program, const QStringList& arguments, std::function<void(bool succeeded)> done);

// Shows the files in the file manager: one org.freedesktop.FileManager1.ShowItems call with every
// URL, sent without waiting for the answer; when no file manager answers on the session bus, opens
// the first item's folder with xdg-open instead. `done`, when given, learns later in the calling
// thread's event loop whether a program took the request: false when the file manager failed and
// the first item is no local file or xdg-open failed to open its folder. Nothing to show counts as
// taken.
void reveal(const QList<QUrl>& files, std::function<void(bool opened)> done = {});

}  // namespace kestrin::ui::DesktopPrograms
