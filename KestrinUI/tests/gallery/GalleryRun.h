#pragma once
#include <QString>
#include <functional>

class QQmlEngine;

// A screenshot program's whole run: every QML entry of `entryDir`, light and dark, saved in the
// folder PORVALIS_SCREENSHOTS names; `setup` prepares the engine first. Returns the exit code.
int runGallery(int argc, char** argv, const QString& entryDir,
               const std::function<void(QQmlEngine&)>& setup = {});
