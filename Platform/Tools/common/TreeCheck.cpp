/*
 * Guards an expanded tree at two stages. The text checks judge an entry's name and link target
 * before anything is on disk, and `secureTree` then walks the finished tree, where links can be
 * resolved for real. `safeMode` serves the walk as the rule for permissions. The walk's callback
 * runs on several threads, so the first refusal is kept under a lock and rethrown once the walk
 * has returned.
 */
#include "Platform/Tools/common/TreeCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "Platform/Executors/Cores.h"
#include "Platform/Files/FolderWalk.h"

namespace platform::tools {
namespace fs = std::filesystem;

namespace {

// Compares whole path components, not characters: /a/bc is not inside /a/b, though its text starts
// the same. The root counts as inside itself. Both paths must already be resolved, since ".." is
// not interpreted here.
bool isInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

}  // namespace

mode_t safeMode(mode_t mode, bool folder) {
    // A file of mode 04775 becomes 0755; a folder of mode 0555 becomes 0755, as its owner's bits
    // are added back.
    const mode_t kept = mode & 07777 & ~(S_ISUID | S_ISGID | S_ISVTX | S_IWGRP | S_IWOTH);
    return folder ? kept | S_IRWXU : kept;
}

std::optional<std::string> unsafeEntryName(std::string_view name) {
    if (name.empty()) return "an entry has no name";
    const fs::path path(name);
    if (path.is_absolute()) return "absolute name " + std::string(name);
    for (const auto& part : path) {
        if (part == "..") return "name with .. " + std::string(name);
    }
    return std::nullopt;
}

std::optional<std::string> escapingLinkTarget(std::string_view name, std::string_view target) {
    const fs::path to(target);
    if (target.empty()) return "link " + std::string(name) + " has no target";
    if (to.is_absolute()) return "link " + std::string(name) + " points outside: " + std::string(target);
    // The target counts from the link's own folder: for a link a/b, "../c" becomes "c" and stays
    // inside, while "../../c" becomes "../c" and is refused. After normalizing, a relative path
    // that leads out has its ".." first, so looking at the first part is enough.
    const auto resolved = (fs::path(name).parent_path() / to).lexically_normal();
    if (!resolved.empty() && *resolved.begin() == "..")
        return "link " + std::string(name) + " points outside: " + std::string(target);
    return std::nullopt;
}

void secureTree(const fs::path& root) {
    // Link targets are compared in resolved form, so the root must be resolved too, or a link on
    // the way to it would make inside targets look outside.
    const auto base = fs::canonical(root);
    std::mutex lock;
    std::exception_ptr refusal;
    const auto refuse = [&](std::exception_ptr why) {
        std::lock_guard guard(lock);
        if (!refusal) refusal = std::move(why);
        return false;
    };
    const auto check = [&](const platform::FolderWalk::Item& item) {
        const auto& info = item.status;
        if (S_ISLNK(info.st_mode)) {
            const auto path = base / item.name;
            std::error_code error;
            // The target need not exist: the part that is missing is kept as text, so a dangling
            // link passes when it would land inside. Joining an absolute target drops the parent
            // folder, so it is judged as it stands.
            const auto target = fs::weakly_canonical(path.parent_path() / fs::read_symlink(path), error);
            // A loop never resolves, for the kernel as here, so it cannot lead anywhere. 7-Zip turns an
            // absolute link such as /Applications into one that names itself.
            const bool loops = error == std::errc::too_many_symbolic_link_levels;
            if (!loops && (error || !isInside(base, target))) {
                ::unlinkat(item.folder, item.entry(), 0);
                throw std::runtime_error("link " + item.name + " points outside");
            }
        } else if (S_ISREG(info.st_mode)) {
            // Tested for regular files only, as folders commonly have a link count above one.
            if (info.st_nlink > 1) throw std::runtime_error("hard link " + item.name);
        } else if (!S_ISDIR(info.st_mode)) {
            throw std::runtime_error("special file " + item.name);
        }
        // Before the walk lists a folder, so a folder opened to its owner here can be read.
        const mode_t mode = info.st_mode & 07777;
        const mode_t safe = safeMode(mode, S_ISDIR(info.st_mode));
        // With flags 0 the call follows links and would change the target's mode, so links are
        // left out.
        if (!S_ISLNK(info.st_mode) && safe != mode && ::fchmodat(item.folder, item.entry(), safe, 0) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot change mode of " + item.name);
    };
    const bool walked = platform::FolderWalk::walk(base, std::min(platform::usableCores(), 8),
                                                   [&](const std::vector<platform::FolderWalk::Item>& items) {
                                                       try {
                                                           // The top is the caller's: only what lies in it is
                                                           // checked.
                                                           for (const auto& item : items)
                                                               if (item.folder >= 0) check(item);
                                                           return true;
                                                       } catch (...) {
                                                           // An exception must not leave a walking thread, so
                                                           // it is stored here and thrown again by the caller's
                                                           // thread.
                                                           return refuse(std::current_exception());
                                                       }
                                                   });
    // A stored refusal names its item, so it goes before the general message.
    if (refusal) std::rethrow_exception(refusal);
    if (!walked) throw std::runtime_error("cannot read every item of " + base.string());
}

}  // namespace platform::tools
