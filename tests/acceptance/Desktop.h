#pragma once
#include <QDBusConnection>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace acceptance {

using namespace std::chrono_literals;

// Whether `condition` holds within `limit`, running this process's Qt events meanwhile (the fake
// servers on the bus answer from them). The limit only bounds a failing test.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 60s);

// Whether `name` has an owner on the session bus within `limit`.
bool waitForBusName(const QString& name, std::chrono::milliseconds limit = 60s);

// The X window id of the visible top-level window of process `pid` titled exactly `title`,
// waiting up to `limit`.
std::optional<std::string> waitForWindow(qint64 pid, const std::string& title,
                                         std::chrono::milliseconds limit = 60s);

// Saves the window's picture as `file` (PNG), making its folder, once two pictures taken in a row
// are the same: the window has drawn what its model holds.
bool screenshot(const std::string& window, const std::filesystem::path& file);

// Runs a program with arguments and answers its standard output, or none when it failed.
std::optional<std::string> run(const QString& program, const QStringList& arguments);

}  // namespace acceptance
