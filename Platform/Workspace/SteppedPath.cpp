#include "Platform/Workspace/SteppedPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <deque>
#include <string>
#include <system_error>

#include "Platform/Files/FileDescriptor.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// As the kernel allows before it answers ELOOP.
constexpr int linksAllowed = 40;

// The names of `path` still to step through, in order.
void queueNames(std::deque<fs::path>& names, const fs::path& path) {
    std::deque<fs::path> front;
    for (const auto& name : path.relative_path()) {
        if (!name.empty()) front.push_back(name);
    }
    names.insert(names.begin(), front.begin(), front.end());
}

}  // namespace

std::optional<fs::path> steppedPath(const fs::path& path,
                                    const std::function<bool(const fs::path&)>& reaching) {
    fs::path start = path;
    if (start.is_relative()) {
        std::error_code error;
        start = fs::absolute(path, error);
        if (error) start = path;
    }
    fs::path reached = "/";
    FileDescriptor folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), reached);
    std::deque<fs::path> names;
    queueNames(names, start);
    int links = 0;
    // The rest appended as given: where stepping stops short.
    const auto rest = [&] {
        auto place = reached;
        for (const auto& name : names) place /= name;
        return place;
    };
    while (!names.empty() && folder.valid()) {
        const auto name = names.front();
        if (name == ".") {
            names.pop_front();
            continue;
        }
        if (!reaching(reached)) return std::nullopt;
        if (name == "..") {
            // The folder reached has no links left in its name: its `..` is its parent by name (a
            // mount's root's is the folder it is mounted on, as the kernel's).
            FileDescriptor parent(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC),
                                  reached.parent_path());
            if (!parent.valid()) break;
            names.pop_front();
            reached = reached.parent_path();
            folder = std::move(parent);
            continue;
        }
        FileDescriptor item(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC),
                            reached / name);
        if (!item.valid()) break;
        names.pop_front();
        // A link's text: only a link has one, so a folder or file asks nothing more of its file system.
        std::array<char, PATH_MAX> text{};
        const auto length = ::readlinkat(item.get(), "", text.data(), text.size());
        if (length < 0) {
            reached /= name;
            folder = std::move(item);
            continue;
        }
        if (++links > linksAllowed || static_cast<std::size_t>(length) >= text.size()) {
            names.push_front(name);
            break;
        }
        const fs::path target(std::string(text.data(), static_cast<std::size_t>(length)));
        queueNames(names, target);
        if (target.is_absolute()) {
            reached = "/";
            folder = FileDescriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), reached);
        }
    }
    const auto place = rest();
    if (!reaching(place)) return std::nullopt;
    return place;
}

}  // namespace platform
