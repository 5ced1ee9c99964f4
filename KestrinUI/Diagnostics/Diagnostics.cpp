/*
 * Gathers facts about the computer from small system files and Qt, joins them with the
 * application's facts and log lines into one report, and hands finished text to a mail program.
 * The file helpers return an empty string for an absent file or value, which lets a lookup fall
 * through to its next source. The machine's names travel beside the report's fields, not among
 * them, since they are what the text must leave out. Making the report and mailing it are separate
 * calls, so the text can be shown in between.
 */
#include "KestrinUI/Diagnostics/Diagnostics.h"

#include <pwd.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QSysInfo>
#include <chrono>
#include <sstream>
#include <system_error>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/System/DesktopPrograms.h"
#include "Platform/Files/ReadFile.h"

namespace kestrin::ui::Diagnostics {
namespace {

// Empty when the file cannot be read.
std::string bytesOf(const std::filesystem::path& file) {
    try {
        return platform::readFile(file);
    } catch (const std::system_error&) {
        return {};
    }
}

std::string loginName() {
    // The password entry of the effective user comes first, as USER may be unset or changed; the
    // result is empty when both give nothing.
    if (const auto* entry = ::getpwuid(::geteuid()); entry && entry->pw_name) return entry->pw_name;
    return qEnvironmentVariable("USER").toStdString();
}

// The value of `key` in a file of shell-style assignments (`KEY=value`, maybe quoted), as
// /etc/machine-info is; empty when absent.
std::string assignment(const std::string& text, std::string_view key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The equals sign must follow the key directly, so CHASSIS does not match CHASSIS_TYPE=x.
        // The size check keeps the index inside the line.
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=') continue;
        auto value = std::string_view(line).substr(key.size() + 1);
        // Only a matching outer pair is stripped, and escapes inside stay as written. The size
        // check keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return {};
}

// The "model name" of the first processor in /proc/cpuinfo; empty when there is none.
std::string processorName(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("model name")) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const auto start = line.find_first_not_of(" \t", colon + 1);
        // A processor line with a blank value ends the search with an empty name; later processors
        // are not tried.
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

// The first line of /etc/hostname that is neither empty nor a comment, without its blanks.
std::string staticHostName(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        // A non-blank character is known to exist, so the second search finds one too: with two
        // blanks before "box" and one after, start is 2, the last is 4, and 3 characters remain.
        return line.substr(start, line.find_last_not_of(" \t\r") + 1 - start);
    }
    return {};
}

// The name people give their computer, read from the files hostnamed reads, in its order: the
// pretty host name, else the static one; empty when neither is set. Files, not a call to
// hostnamed, so that making the report never waits on the system bus.
std::string prettyHostName(const std::filesystem::path& root) {
    if (auto pretty = assignment(bytesOf(root / "etc/machine-info"), "PRETTY_HOSTNAME"); !pretty.empty())
        return pretty;
    return staticHostName(bytesOf(root / "etc/hostname"));
}

}  // namespace

Machine Machine::current(const std::filesystem::path& root) {
    Machine machine;
    machine.system = (QSysInfo::prettyProductName() + ", Linux " + QSysInfo::kernelVersion()).toStdString();
    machine.model = computerModel(root);
    machine.hostName = prettyHostName(root);
    if (machine.hostName.empty()) machine.hostName = QSysInfo::machineHostName().toStdString();
    machine.userName = loginName();
    machine.homeFolder = QDir::homePath().toStdString();
    return machine;
}

// Collects the live values; the overload below reads neither the machine nor the log, so it can be
// fed fixed ones.
QString report(const AppContext& context, const DiagnosticReport::Facts& extra) {
    return report(context.product().name, context.version(), context.build(), Machine::current(), extra,
                  logLines(context.bundleId()));
}

QString report(std::string_view productName, std::string_view version, std::string_view build,
               const Machine& machine, const DiagnosticReport::Facts& extra,
               const std::vector<std::string>& logLines) {
    DiagnosticReport::Facts facts{
        {"Version", std::string(version) + " (" + std::string(build) + ")"},
        {"System", machine.system},
        {"Computer", machine.model},
    };
    facts.insert(facts.end(), extra.begin(), extra.end());
    return QString::fromStdString(DiagnosticReport::text(productName, facts, logLines, machine.hostName,
                                                         machine.userName, machine.homeFolder));
}

std::vector<std::string> logLines(std::string_view subsystem, const platform::LogStore& store) {
    std::vector<std::string> lines;
    for (const auto& entry : store.entries(subsystem)) {
        // Qt takes whole milliseconds, and the fraction dropped here would not show in HH:mm:ss
        // anyway.
        const auto since1970 =
            std::chrono::duration_cast<std::chrono::milliseconds>(entry.time.time_since_epoch()).count();
        const auto time = QDateTime::fromMSecsSinceEpoch(since1970, Qt::LocalTime).toString("HH:mm:ss");
        lines.push_back(time.toStdString() + " " + entry.category + ": " + entry.message);
    }
    return lines;
}

std::string computerModel(const std::filesystem::path& root) {
    for (const auto* source : {"sys/class/dmi/id/product_name", "sys/firmware/devicetree/base/model"}) {
        // The first name that is not empty wins, so a missing file and one holding only spaces
        // both lead to the next source.
        if (auto model = modelName(bytesOf(root / source)); !model.empty()) return model;
    }
    if (auto chassis = modelName(assignment(bytesOf(root / "etc/machine-info"), "CHASSIS")); !chassis.empty())
        return chassis;
    return modelName(processorName(bytesOf(root / "proc/cpuinfo")));
}

std::string modelName(std::string_view bytes) {
    // Without a NUL the whole text is kept. The cut comes before the trimming because a closing
    // NUL would otherwise shield the blanks in front of it.
    auto name = bytes.substr(0, bytes.find('\0'));
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.remove_suffix(1);
    // Invalid UTF-8 becomes replacement characters.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toStdString();
}

QStringList xdgEmailArguments(const Mail& mail) {
    QStringList arguments{"--subject", mail.subject, "--body", mail.body};
    if (mail.address) arguments << *mail.address;
    return arguments;
}

QUrl mailtoURL(const Mail& mail) {
    QByteArray link = "mailto:";
    // The @ stays literal as the separator of mailbox and host; a question mark in the address is
    // encoded and so cannot start the query.
    if (mail.address) link += QUrl::toPercentEncoding(*mail.address, "@");
    link += "?subject=" + QUrl::toPercentEncoding(mail.subject);
    // An ampersand becomes %26 and a line break %0A, so the body remains a single field.
    link += "&body=" + QUrl::toPercentEncoding(mail.body);
    // The bytes are already encoded and are parsed as such; encoding them again would turn %20
    // into %2520.
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

void compose(const AppContext& context, const QString& text, std::function<void(bool opened)> done) {
    const auto address = context.config().supportEmail();
    const auto& name = context.product().name;
    const Mail mail{
        address ? std::optional(QString::fromStdString(*address)) : std::nullopt,
        QString::fromStdString(kestrin::Copy::Diagnostics::subject(name, context.version(), context.build())),
        text};
    // The choice rests on installation alone: a failing xdg-email is not followed by xdg-open
    // here. The branch returns, so `done` is moved from only once.
    if (DesktopPrograms::installed("xdg-email"))
        return DesktopPrograms::run("xdg-email", xdgEmailArguments(mail), std::move(done));
    // The full encoding keeps the escapes made above, where a display form could decode some of
    // them.
    DesktopPrograms::run("xdg-open", {mailtoURL(mail).toString(QUrl::FullyEncoded)}, std::move(done));
}

}  // namespace kestrin::ui::Diagnostics
