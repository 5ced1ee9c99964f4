#include "Platform/Workspace/ProcessReader.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string_view>
#include <system_error>
#include <utility>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Workspace/ProcessTree.h"
#include "Platform/Workspace/RunningApplication.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path procFolder(pid_t pid) {
    return fs::path("/proc") / std::to_string(pid);
}

// readlink alone: the listing reads two links of every process, and std::filesystem asks lstat first.
std::optional<fs::path> linkText(const fs::path& link) {
    char text[PATH_MAX];
    const auto size = ::readlink(link.c_str(), text, sizeof text);
    if (size < 0 || static_cast<std::size_t>(size) == sizeof text) return std::nullopt;
    return fs::path(std::string(text, static_cast<std::size_t>(size)));
}

std::vector<std::string> commandLine(pid_t pid) {
    std::string bytes;
    try {
        bytes = readFile(procFolder(pid) / "cmdline");
    } catch (const std::system_error&) {
        // The process has ended: it has no arguments left to match.
    }
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = std::min(bytes.find('\0', start), bytes.size());
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// Whether the text alone puts the file in an app's Contents/MacOS folder; `..` is taken as written,
// so a path that climbs out of the bundle is none.
bool namesAppFile(const fs::path& file) {
    return enclosingAppBundle(file.lexically_normal()).has_value();
}

}  // namespace

ProcessReader::Access ProcessReader::proc() {
    return {[] {
                std::vector<pid_t> pids;
                std::error_code error;
                for (fs::directory_iterator it("/proc", error), end; !error && it != end;
                     it.increment(error)) {
                    if (auto pid = ProcessTree::processId(it->path().filename().string()))
                        pids.push_back(*pid);
                }
                return pids;
            },
            [](pid_t pid) { return linkText(procFolder(pid) / "exe"); },
            [](pid_t pid) { return linkText(procFolder(pid) / "cwd"); },
            &commandLine,
            &resolvedPath,
            [](const fs::path& bundle) -> std::optional<std::string> {
                const auto opened = Bundle::open(bundle);
                return opened ? opened->identifier() : std::nullopt;
            }};
}

ProcessReader::ProcessReader(Access access, std::chrono::steady_clock::duration wait)
    : access_(std::move(access)), files_(wait), paths_(wait) {}

const ProcessReader& ProcessReader::live() {
    static const auto& reader = *new ProcessReader(proc(), liveWait);
    return reader;
}

std::optional<fs::path> ProcessReader::candidate(pid_t pid) const {
    auto executable = access_.executable(pid);
    if (!executable) return std::nullopt;
    // An executable replaced on disk while it runs is still the bundle's.
    constexpr std::string_view deleted = " (deleted)";
    if (auto text = executable->string(); text.ends_with(deleted))
        *executable = text.substr(0, text.size() - deleted.size());
    if (namesAppFile(*executable)) return executable;

    // An interpreter's script is its first argument that is not an option (the kernel passes a #!
    // line's own option before the script's path).
    const auto arguments = access_.arguments(pid);
    const auto script =
        std::find_if(arguments.begin() + std::min<std::size_t>(arguments.size(), 1), arguments.end(),
                     [](const std::string& a) { return !a.empty() && !a.starts_with('-'); });
    if (script == arguments.end()) return std::nullopt;
    fs::path file = *script;
    if (file.is_relative()) {
        // Relative to the process's working folder.
        const auto folder = access_.workingFolder(pid);
        if (!folder) return std::nullopt;
        file = *folder / file;
    }
    if (!namesAppFile(file)) return std::nullopt;
    return file;
}

std::vector<RunningApplication> ProcessReader::list(
    const std::function<bool(const std::string&)>& wanted) const {
    auto pids = access_.processes();
    std::sort(pids.begin(), pids.end());

    struct Candidate {
        pid_t pid;
        FileDescriptor pidfd;
        std::string file;
    };
    std::vector<Candidate> candidates;
    std::map<std::string, BoundedWait<std::optional<Found>>::Pending> reads;
    for (const pid_t pid : pids) {
        // Most processes are no app's: their text alone passes them over. A candidate is read again
        // once its pidfd is open, and that is checked at the end: while the process is alive its id
        // cannot be given to another, so what the second read found belongs to it.
        if (!candidate(pid)) continue;
        FileDescriptor pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
        if (!pidfd.valid()) continue;
        const auto file = candidate(pid);
        if (!file) continue;
        const auto key = file->string();
        if (!reads.contains(key)) {
            // The thread holds copies of what it uses: this object may be gone before it ends.
            reads.emplace(key, files_.start(key,
                                            [resolve = access_.resolve, identifier = access_.identifier,
                                             file = *file]() -> std::optional<Found> {
                                                auto app = enclosingAppBundle(resolve(file));
                                                if (!app) return std::nullopt;
                                                return Found{*app, identifier(*app)};
                                            }));
        }
        candidates.push_back({pid, std::move(pidfd), key});
    }

    std::vector<RunningApplication> result;
    for (auto& [pid, pidfd, file] : candidates) {
        const auto found = reads.at(file).get().value_or(std::nullopt);
        if (!found || !found->identifier || !wanted(*found->identifier)) continue;
        RunningApplication application(pidfd.release(), pid, found->bundle, *found->identifier);
        if (!application.isTerminated()) result.push_back(std::move(application));
    }
    return result;
}

std::optional<fs::path> ProcessReader::resolve(const fs::path& path) const {
    return paths_.run(path.string(), [resolve = access_.resolve, path] { return resolve(path); });
}

}  // namespace platform
