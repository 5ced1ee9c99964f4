#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kestrin::ui::DesktopPrograms {

// The desktop's own programs, started by argument vector, never through a shell.

bool installed(const QString& program);
// Starts `program` detached; false when it is not installed or does not start.
bool start(const QString& program, const QStringList& arguments);

// Shows the files in the file manager: one org.freedesktop.FileManager1.ShowItems call with every
// URL; when no file manager answers on the session bus, opens the first item's folder instead
// (nothing when that item is no local file).
void reveal(const QList<QUrl>& files);

}  // namespace kestrin::ui::DesktopPrograms
