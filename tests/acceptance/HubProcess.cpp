/*
 * Starts an executable as a child process whose output and trapped file calls land in two
 * neighbouring files. The constructor sets everything up before the start, since QProcess applies
 * it only then. Both readers open their file afresh, so they work during and after the run.
 */
#include "tests/acceptance/HubProcess.h"

#include "tests/support/Files.h"

namespace acceptance {

HubProcess::HubProcess(const std::filesystem::path& executable, const std::filesystem::path& log,
                       const QProcessEnvironment& extra)
    : log_(log), caught_(log.string() + ".caught") {
    auto environment = QProcessEnvironment::systemEnvironment();
    const auto home = environment.value("HOME");
    environment.insert("LD_PRELOAD", PORVALIS_PLACE_TRAP_LIBRARY);
    environment.insert("PORVALIS_PLACE_TRAP",
                       home + "/Applications:" + home + "/Downloads:" + home + "/Desktop");
    environment.insert("PORVALIS_PLACE_TRAP_LOG", QString::fromStdString(caught_.string()));
    // AddressSanitizer's runtime wants to come first among the preloaded libraries; here it follows
    // the trap, which calls on to its interceptors.
    const auto asan = environment.value("ASAN_OPTIONS");
    // An inherited "detect_leaks=0" becomes "detect_leaks=0:verify_asan_link_order=0".
    environment.insert("ASAN_OPTIONS", (asan.isEmpty() ? "" : asan + ":") + "verify_asan_link_order=0");
    // Inserted last, so a variable in `extra` replaces one of the same name set above.
    environment.insert(extra);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(QString::fromStdString(log.string()));
    process_.start(QString::fromStdString(executable.string()), {});
    process_.waitForStarted();
}

HubProcess::~HubProcess() {
    if (!running()) return;
    process_.kill();
    process_.waitForFinished();
}

bool HubProcess::quit(int milliseconds) {
    // A hub that ended before this call counts as a failure, even with status 0.
    if (!running()) return false;
    process_.terminate();
    if (!process_.waitForFinished(milliseconds)) {
        process_.kill();
        process_.waitForFinished();
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

std::string HubProcess::output() const {
    return std::filesystem::exists(log_) ? support::read(log_) : std::string();
}

std::string HubProcess::caught() const {
    // A missing file reads as nothing caught.
    return std::filesystem::exists(caught_) ? support::read(caught_) : std::string();
}

}  // namespace acceptance
