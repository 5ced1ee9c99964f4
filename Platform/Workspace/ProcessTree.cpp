/*
 * Builds parent and child relations from the stat files in /proc. One lookup reads a single
 * process's stat; the descendant search scans /proc once, then walks down from the given id. Both
 * share one stat parser, and nothing is kept between calls.
 */
#include "Platform/Workspace/ProcessTree.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "Platform/Files/ReadFile.h"

namespace platform::ProcessTree {
namespace {

namespace fs = std::filesystem;

std::optional<pid_t> parentIn(const fs::path& process) {
    std::string stat;
    try {
        stat = readFile(process / "stat");
    } catch (const std::system_error&) {
        return std::nullopt;  // ended meanwhile
    }
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so read after the last.
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size()) return std::nullopt;
    // In "42 (a b) S 7 1" the last parenthesis is at 7, so the search starts at 10, the space
    // before the parent id 7.
    const auto parentAt = stat.find(' ', close + 3);
    if (parentAt == std::string::npos) return std::nullopt;
    const std::string_view rest = std::string_view(stat).substr(parentAt + 1);
    return processId(rest.substr(0, rest.find(' ')));
}

}  // namespace

std::optional<pid_t> processId(std::string_view name) {
    pid_t pid = 0;
    const auto end = name.data() + name.size();
    const auto [rest, error] = std::from_chars(name.data(), end, pid);
    // Rejects "12a", empty or overflowing text, and 0, so a process whose stat gives parent 0 has
    // none.
    if (error != std::errc{} || rest != end || pid <= 0) return std::nullopt;
    return pid;
}

std::optional<pid_t> parentOf(pid_t pid) {
    return parentIn(fs::path("/proc") / std::to_string(pid));
}

std::vector<pid_t> withDescendants(pid_t pid) {
    std::multimap<pid_t, pid_t> children;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const auto child = processId(it->path().filename().string());
        if (!child) continue;
        if (const auto parent = parentIn(it->path())) children.emplace(*parent, *child);
    }
    std::vector<pid_t> tree{pid};
    // Indexed because push_back may reallocate the vector; appended children are visited in turn,
    // giving breadth-first order.
    for (std::size_t next = 0; next < tree.size(); ++next) {
        const auto [first, last] = children.equal_range(tree[next]);
        for (auto it = first; it != last; ++it) tree.push_back(it->second);
    }
    return tree;
}

}  // namespace platform::ProcessTree
