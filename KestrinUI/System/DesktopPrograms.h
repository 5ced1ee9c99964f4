#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace kestrin::ui::DesktopPrograms {

// The desktop's own programs, started by argument vector, never through a shell.

bool installed(const QString& program);
// Starts `program` detached; false when it is not installed or does not start.
bool start(const QString& program, const QStringList& arguments);

// Shows the files in the file manager: one org.freedesktop.FileManager1.ShowItems call with every
// URL, sent without waiting for the answer; when no file manager answers on the session bus, opens
// the first item's folder instead. `done`, when given, learns later in the calling thread's event
// loop whether a program took the request: false when the file manager failed and the first item
// is no local file or its folder's opener did not start. Nothing to show counts as taken.
void reveal(const QList<QUrl>& files, std::function<void(bool opened)> done = {});

}  // namespace kestrin::ui::DesktopPrograms
