#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KestrinKit/Diagnostics/DiagnosticReport.h"
#include "KestrinUI/Core/AppContext.h"
#include "Platform/Log/LogStore.h"

namespace kestrin::ui::Diagnostics {

// The plain-text report for the maker's support, shown in full before anything leaves: the version,
// the system, the computer's model, the application's extra facts and this run's log lines, with
// the computer's name, the user's name and home folder taken out. Main thread.

// What the report says about this computer, and the names it leaves out.
struct Machine {
    std::string system;    // the distribution's PRETTY_NAME and the kernel release
    std::string model;     // computerModel()
    std::string hostName;  // the pretty host name, else the static one, else the kernel's
    std::string userName;
    std::string homeFolder;

    // This computer; `root` stands in for "/" in tests.
    static Machine current(const std::filesystem::path& root = "/");
};

// The fields in order: "Version" ("1.4 (27)"), "System", "Computer" (the model), then `extra`.
QString report(const AppContext& context, const DiagnosticReport::Facts& extra);
QString report(std::string_view productName, std::string_view version, std::string_view build,
               const Machine& machine, const DiagnosticReport::Facts& extra,
               const std::vector<std::string>& logLines);

// This run's entries of `subsystem`, oldest first, as "HH:mm:ss category: message" in local time.
std::vector<std::string> logLines(std::string_view subsystem,
                                  const platform::LogStore& store = platform::LogStore::shared());

// The computer's model: the firmware's DMI product name, else the device tree's model, else the
// chassis the administrator set in /etc/machine-info ("laptop"), else the processor's model name;
// empty when none is known. Plain files that never block, read by hostnamed too, which a
// container often lacks; `root` stands in for "/" in tests.
std::string computerModel(const std::filesystem::path& root = "/");
// A model read as bytes: up to the first NUL, without the line break that ends DMI values.
std::string modelName(std::string_view bytes);

// The mail a report is handed on as: to the support address (none: no recipient), with the
// report as its body.
struct Mail {
    std::optional<QString> address;
    QString subject;
    QString body;
};
// xdg-email's arguments for the mail, given one by one so no text of the report becomes an option.
QStringList xdgEmailArguments(const Mail& mail);
// The mailto form, every reserved character of the subject and body percent-encoded, so no log
// line adds a field or a recipient.
QUrl mailtoURL(const Mail& mail);
// Hands the report to the desktop's mail program: xdg-email when installed, else the mailto link
// through xdg-open; `done` learns from the program's exit status whether a mail program took it.
void compose(const AppContext& context, const QString& text, std::function<void(bool opened)> done);

}  // namespace kestrin::ui::Diagnostics
