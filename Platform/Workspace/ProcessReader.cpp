#include "Platform/Workspace/ProcessReader.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <string_view>
#include <system_error>
#include <utility>

#include "Platform/Bundle/AppBundle.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Workspace/ProcessTree.h"
#include "Platform/Workspace/ReadKind.h"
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

std::string processName(pid_t pid) {
    try {
        auto name = readFile(procFolder(pid) / "comm");
        if (name.ends_with('\n')) name.pop_back();
        return name;
    } catch (const std::system_error&) {
        return {};  // The process has ended.
    }
}

// Whether the text alone puts the file in an app's Contents/MacOS folder; `..` is taken as written,
// so a path that climbs out of the bundle is none.
bool namesAppFile(const fs::path& file) {
    return enclosingAppBundle(file.lexically_normal()).has_value();
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> found;
    constexpr std::string_view blanks = " \t";
    for (auto start = line.find_first_not_of(blanks); start != std::string_view::npos;
         start = line.find_first_not_of(blanks, start)) {
        const auto end = std::min(line.find_first_of(blanks, start), line.size());
        found.push_back(line.substr(start, end - start));
        start = end;
    }
    return found;
}

// The first executable file named `command` in the folders of `searchPath`, as execvp finds it.
std::optional<fs::path> onSearchPath(std::string_view command, std::string_view searchPath) {
    for (std::size_t start = 0; start <= searchPath.size();) {
        const auto end = std::min(searchPath.find(':', start), searchPath.size());
        const auto folder = searchPath.substr(start, end - start);
        start = end + 1;
        if (folder.empty()) continue;
        const auto file = fs::path(folder) / command;
        std::error_code error;
        if (fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0) return file;
    }
    return std::nullopt;
}

// The program's #! line as the kernel reads it (in its first 256 bytes): the interpreter up to the
// first blank, then its argument. For env, the command is env's first word that is neither an
// option nor an assignment, looked up on `searchPath` unless it names a path.
std::optional<fs::path> scriptInterpreter(const fs::path& program, std::string_view searchPath) {
    std::string head(256, '\0');
    std::size_t size = 0;
    try {
        const auto file = openRegularFile(program);
        while (size < head.size()) {
            const auto read = file.readSome(head.data() + size, head.size() - size);
            if (read == 0) break;
            size += read;
        }
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    head.resize(size);
    if (!head.starts_with("#!")) return std::nullopt;
    const auto line = words(std::string_view(head).substr(2, head.find('\n') - 2));
    if (line.empty()) return std::nullopt;
    fs::path interpreter = line.front();
    if (interpreter.filename() == "env") {
        const auto command = std::find_if(line.begin() + 1, line.end(), [](std::string_view word) {
            return !word.starts_with('-') && word.find('=') == std::string_view::npos;
        });
        if (command == line.end()) return std::nullopt;
        if (command->find('/') != std::string_view::npos) {
            interpreter = *command;
        } else if (auto found = onSearchPath(*command, searchPath)) {
            interpreter = std::move(*found);
        } else {
            return std::nullopt;
        }
    }
    return resolvedPath(interpreter);
}

}  // namespace

ProcessReader::Access ProcessReader::proc() {
    // Read once: a read on a thread of its own must not race a change of the environment.
    const char* path = std::getenv("PATH");
    std::string searchPath = path ? path : "/usr/local/bin:/usr/bin:/bin";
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
            &processName,
            &resolvedPath,
            [](const fs::path& bundle) -> std::optional<App> {
                const auto opened = Bundle::open(bundle);
                if (!opened) return std::nullopt;
                auto identifier = opened->identifier();
                auto program = AppBundle::executable(*opened);
                if (!identifier || !program) return std::nullopt;
                return App{std::move(*identifier), std::move(*program)};
            },
            [searchPath = std::move(searchPath)](const fs::path& program) {
                return scriptInterpreter(program, searchPath);
            }};
}

ProcessReader::ProcessReader(Access access, PlaceReader places)
    : access_(std::move(access)), places_(std::move(places)) {}

const ProcessReader& ProcessReader::live() {
    static const auto& reader = *new ProcessReader(proc(), PlaceReader::live());
    return reader;
}

std::optional<ProcessReader::Runs> ProcessReader::candidate(pid_t pid) const {
    auto executable = access_.executable(pid);
    if (!executable) return std::nullopt;
    // An executable replaced on disk while it runs is still the bundle's.
    constexpr std::string_view deleted = " (deleted)";
    if (auto text = executable->string(); text.ends_with(deleted))
        *executable = text.substr(0, text.size() - deleted.size());
    if (namesAppFile(*executable)) return Runs{*executable, std::nullopt};

    // An interpreter's script is its first argument that is not an option (the kernel passes a #!
    // line's own option before the script's path).
    const auto arguments = access_.arguments(pid);
    const auto script =
        std::find_if(arguments.begin() + std::min<std::size_t>(arguments.size(), 1), arguments.end(),
                     [](const std::string& a) { return !a.empty() && !a.starts_with('-'); });
    if (script == arguments.end()) return std::nullopt;
    fs::path file = *script;
    // The kernel names a process after the file it was asked to run, for a #! start the script:
    // through a link to an app's program, only its target, once read, says so.
    constexpr std::size_t nameLength = 15;
    const bool startedAsScript = access_.name(pid) == file.filename().string().substr(0, nameLength);
    if (file.is_relative()) {
        // Relative to the process's working folder.
        const auto folder = access_.workingFolder(pid);
        if (!folder) return std::nullopt;
        file = *folder / file;
    }
    if (!startedAsScript && !namesAppFile(file)) return std::nullopt;
    return Runs{file, *executable};
}

std::vector<RunningApplication> ProcessReader::list(
    const std::function<bool(const std::string&)>& wanted) const {
    auto pids = access_.processes();
    std::sort(pids.begin(), pids.end());

    struct Candidate {
        pid_t pid;
        FileDescriptor pidfd;
        std::string file;
        std::optional<fs::path> interpreter;
    };
    std::vector<Candidate> candidates;
    std::map<std::string, PlaceReader::Pending<std::optional<Found>>> reads;
    for (const pid_t pid : pids) {
        // Most processes are no app's: their text alone passes them over. A candidate is read again
        // once its pidfd is open, and that is checked at the end: while the process is alive its id
        // cannot be given to another, so what the second read found belongs to it.
        if (!candidate(pid)) continue;
        FileDescriptor pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
        if (!pidfd.valid()) continue;
        auto runs = candidate(pid);
        if (!runs) continue;
        auto key = runs->file.string();
        if (!reads.contains(key)) {
            // The read holds copies of what it uses: this object may be gone before it ends.
            reads.emplace(
                key, places_.start<std::optional<Found>>(
                         ReadKind::program, runs->file,
                         [resolve = access_.resolve, app = access_.app, interpreter = access_.interpreter,
                          file = runs->file]() -> std::optional<Found> {
                             const auto resolved = resolve(file);
                             const auto bundle = enclosingAppBundle(resolved);
                             if (!bundle) return std::nullopt;
                             auto named = app(*bundle);
                             // Only the program itself: a helper beside it runs no instance of the app.
                             if (!named || resolve(named->program) != resolved) return std::nullopt;
                             return Found{*bundle, std::move(named->identifier), interpreter(resolved)};
                         }));
        }
        candidates.push_back({pid, std::move(pidfd), std::move(key), std::move(runs->interpreter)});
    }

    std::vector<RunningApplication> result;
    for (auto& [pid, pidfd, file, interpreter] : candidates) {
        const auto found = reads.at(file).get().value_or(std::nullopt);
        if (!found || !wanted(found->identifier)) continue;
        // A process given the program runs it only as the interpreter its #! line names: tail, less
        // or an editor given it run something else, and are neither counted nor quit.
        if (interpreter && found->interpreter != interpreter) continue;
        RunningApplication application(pidfd.release(), pid, found->bundle, found->identifier);
        if (!application.isTerminated()) result.push_back(std::move(application));
    }
    return result;
}

std::optional<fs::path> ProcessReader::resolve(const fs::path& path) const {
    return places_.read<fs::path>(ReadKind::resolving, path,
                                  [resolve = access_.resolve, path] { return resolve(path); });
}

}  // namespace platform
