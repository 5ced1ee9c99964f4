#include "tests/acceptance/HubProcess.h"

#include "tests/support/Files.h"

namespace acceptance {

HubProcess::HubProcess(const std::filesystem::path& executable, const std::filesystem::path& log,
                       const QProcessEnvironment& extra)
    : log_(log) {
    auto environment = QProcessEnvironment::systemEnvironment();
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
    if (!running()) return false;
    process_.terminate();
    if (!process_.waitForFinished(milliseconds)) {
        process_.kill();
        process_.waitForFinished();
        return false;
    }
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

std::string HubProcess::output() const {
    return std::filesystem::exists(log_) ? support::read(log_) : std::string();
}

}  // namespace acceptance
