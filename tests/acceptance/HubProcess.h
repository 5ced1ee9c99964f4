#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

namespace acceptance {

// A running copy of the hub, started with this process's environment (its scratch home and bus)
// plus `extra`; its output is kept in a file for a failing test to show. Ended on destruction. The
// file calls of its window's thread are trapped (tests/support/PlaceTrapCalls.c): each one on the
// scratch home's Applications, Downloads or Desktop folder fails, and is told by caught().
class HubProcess {
public:
    HubProcess(const std::filesystem::path& executable, const std::filesystem::path& log,
               const QProcessEnvironment& extra = {});
    ~HubProcess();
    HubProcess(const HubProcess&) = delete;
    HubProcess& operator=(const HubProcess&) = delete;

    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 pid() const { return process_.processId(); }
    // Asks the hub to quit (SIGTERM, which goes through its quit rules) and waits for it to end;
    // answers whether it ended by itself with status 0.
    bool quit(int milliseconds = 20000);
    // What the hub printed so far.
    std::string output() const;
    // The file calls its window's thread made so far on the user's folders, a line each; empty when
    // none.
    std::string caught() const;

private:
    QProcess process_;
    std::filesystem::path log_;
    std::filesystem::path caught_;
};

}  // namespace acceptance
