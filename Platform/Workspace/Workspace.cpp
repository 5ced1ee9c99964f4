#include "Platform/Workspace/Workspace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "Platform/Bundle/AppBundle.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Files/XdgFolders.h"

extern char** environ;

namespace platform {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

class Pipe {
public:
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) fail(errno, "create a pipe");
        read_ = FileDescriptor(fds[0]);
        write_ = FileDescriptor(fds[1]);
    }
    int read() const { return read_.get(); }
    int write() const { return write_.get(); }
    void closeRead() { read_.reset(); }
    void closeWrite() { write_.reset(); }

private:
    FileDescriptor read_, write_;
};

// Reads exactly `size` bytes; false at end of file before that.
bool readAll(int fd, void* into, std::size_t size) {
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

struct Started {
    pid_t pid;
    int error;
};

// The grandchild: only async-signal-safe calls between fork and exec, because other threads of
// this process may hold locks that will never be released in the copy.
[[noreturn]] void becomeApp(const char* executable, char* const* argv, int errorPipe,
                            Workspace::Output output) {
    const int report = ::fcntl(errorPipe, F_DUPFD_CLOEXEC, 10);
    const int null = ::open("/dev/null", O_RDWR);
    if (report < 0 || null < 0) ::_exit(127);
    ::dup2(null, STDIN_FILENO);
    if (output == Workspace::Output::discarded) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    ::dup3(report, 3, O_CLOEXEC);
    ::syscall(SYS_close_range, 4U, ~0U, 0U);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; ++number) ::sigaction(number, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(executable, argv, environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(3, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

Workspace::Places Workspace::applicationPlaces() {
    Places places{{"/Applications", homeFolder() / "Applications"}, {}};
    for (auto folder : {xdgDownloadDir(), xdgDesktopDir()}) {
        if (std::find(places.roots.begin(), places.roots.end(), folder) == places.roots.end() &&
            std::find(places.folders.begin(), places.folders.end(), folder) == places.folders.end())
            places.folders.push_back(std::move(folder));
    }
    return places;
}

std::vector<fs::path> Workspace::Applications::urlsFor(std::string_view identifier) const {
    std::vector<fs::path> urls;
    for (const auto& [bundle, id] : bundles)
        if (id == identifier) urls.push_back(bundle);
    return urls;
}

Workspace::Applications Workspace::applications(const Places& places, const PlaceReader& reader) {
    // Each step's reads start together, so places that do not answer cost about one wait per step.
    // A root's apps and the apps one folder below, in name order. Only what ends in .app is opened
    // as an app; any other item is listed as a folder, which an item that is none cannot be.
    std::vector<fs::path> listed = places.roots;
    listed.insert(listed.end(), places.folders.begin(), places.folders.end());
    const auto listings = reader.list(listed);
    std::vector<fs::path> inner;
    for (std::size_t i = 0; i < places.roots.size(); ++i) {
        for (const auto& item : listings[i])
            if (item.extension() != ".app") inner.push_back(item);
    }
    auto innerListings = reader.list(inner);
    std::vector<fs::path> apps;
    const auto addApps = [&](const std::vector<fs::path>& items) {
        for (const auto& item : items)
            if (item.extension() == ".app") apps.push_back(item);
    };
    auto nextInner = innerListings.begin();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        for (const auto& item : listings[i]) {
            if (item.extension() == ".app") {
                apps.push_back(item);
            } else if (i < places.roots.size()) {
                addApps(*nextInner++);
            }
        }
    }
    Applications found;
    const auto bundles = reader.open(apps);
    for (std::size_t i = 0; i < apps.size(); ++i) {
        if (auto identifier = bundles[i] ? bundles[i]->identifier() : std::nullopt)
            found.bundles.emplace_back(apps[i], std::move(*identifier));
    }
    return found;
}

Workspace::Opened Workspace::open(const fs::path& app, Output output) {
    const auto location = resolvedPath(app);
    const auto bundle = Bundle::open(location);
    if (!bundle) fail(ENOENT, "open " + app.string());
    const auto identifier = bundle->identifier();
    const auto program = AppBundle::executable(*bundle);
    if (!identifier || !program)
        fail(ENOEXEC, "open " + app.string() + ": no bundle identifier or executable");

    for (auto& running : RunningApplication::withBundleIdentifier(*identifier)) {
        if (running.bundleURL() != location) continue;
        if (!running.activate())
            fail(EOPNOTSUPP, "bring forward " + app.string() +
                                 ": it runs, but neither its bus name nor a window of it brought it forward");
        return {std::move(running), true};
    }

    const std::string executable = program->string();
    std::vector<char*> argv{const_cast<char*>(executable.c_str()), nullptr};
    Pipe report, release, execution;

    // Started from a child that leaves at once, so the app is not this process's child and is
    // never left as a zombie here; the child waits until the app's pidfd is open, which makes
    // the pid certain to be the app's.
    const pid_t middle = ::fork();
    if (middle < 0) fail(errno, "start " + executable);
    if (middle == 0) {
        // Only the parent may hold the release pipe open, or the wait below never ends.
        ::close(release.write());
        Started started{-1, 0};
        if (::setsid() < 0) {
            started.error = errno;
        } else {
            started.pid = ::fork();
            if (started.pid == 0) becomeApp(executable.c_str(), argv.data(), execution.write(), output);
            if (started.pid < 0) started.error = errno;
        }
        [[maybe_unused]] const ssize_t n = ::write(report.write(), &started, sizeof started);
        char ignored;
        while (::read(release.read(), &ignored, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    report.closeWrite();
    release.closeRead();
    execution.closeWrite();

    Started started{-1, EPIPE};
    const bool reported = readAll(report.read(), &started, sizeof started);
    const int pidfd =
        reported && started.pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, started.pid, 0)) : -1;
    const int openError = errno;
    release.closeWrite();
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!reported || started.pid < 0) fail(started.error ? started.error : EPIPE, "start " + executable);
    if (pidfd < 0) fail(openError, "watch " + executable);
    RunningApplication application(pidfd, started.pid, location, *identifier);

    int execError = 0;
    if (readAll(execution.read(), &execError, sizeof execError)) fail(execError, "start " + executable);
    return {std::move(application), false};
}

}  // namespace platform
