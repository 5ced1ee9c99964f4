#include "Platform/Files/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "Platform/Executors/HelperThreads.h"
#include "Platform/Files/FileDescriptor.h"

namespace platform {
namespace {

// A folder still to list: its name in its parent, which is held open meanwhile, what it was when the
// parent was listed, and its name below the top.
struct Folder {
    std::shared_ptr<const FileDescriptor> parent;
    std::string entry;
    dev_t device;
    ino_t inode;
    std::string name;
};

// Shows `visit` the items of `folder`, then adds its folders to `inner`; false when one cannot be
// read, the folder is not the one listed, or `visit` stops the walk.
bool listFolder(const Folder& folder, const FolderWalk::Visit& visit, std::vector<Folder>& inner) {
    const auto held = std::make_shared<const FileDescriptor>(::openat(
        folder.parent->get(), folder.entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (!held->valid() || ::fstat(held->get(), &opened) != 0 || opened.st_ino != folder.inode ||
        opened.st_dev != folder.device)
        return false;
    // The listing reads through a descriptor of its own, closed with it; the folder stays held for its
    // own folders.
    const int copy = ::fcntl(held->get(), F_DUPFD_CLOEXEC, 0);
    DIR* listing = copy < 0 ? nullptr : ::fdopendir(copy);
    if (listing == nullptr) {
        if (copy >= 0) ::close(copy);
        return false;
    }
    bool complete = true;
    std::vector<FolderWalk::Item> items;
    const std::size_t entryAt = folder.name.empty() ? 0 : folder.name.size() + 1;
    errno = 0;
    while (const auto* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        auto& item = items.emplace_back(
            FolderWalk::Item{folder.name.empty() ? std::string(name) : folder.name + "/" + std::string(name),
                             {},
                             held->get(),
                             entryAt});
        if (::fstatat(held->get(), entry->d_name, &item.status, AT_SYMLINK_NOFOLLOW) != 0) {
            complete = false;
            break;
        }
        errno = 0;
    }
    if (complete && errno != 0) complete = false;
    ::closedir(listing);
    if (!complete || !visit(items)) return false;
    for (auto& item : items) {
        if (!S_ISDIR(item.status.st_mode)) continue;
        std::string entry = item.entry();
        inner.push_back(
            {held, std::move(entry), item.status.st_dev, item.status.st_ino, std::move(item.name)});
    }
    return true;
}

// One walk, shared by the threads that take its folders.
struct Walk {
    explicit Walk(const FolderWalk::Visit& visit) : visit(visit) {}

    const FolderWalk::Visit& visit;  // used only while `working`, which the walk waits out
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Folder> pending;
    std::size_t listing = 0;
    int working = 0;
    bool over = false;
    bool complete = true;

    // Lists folders until none is left to list, or the walk stopped.
    void take() {
        std::unique_lock guard(lock);
        if (over) return;
        ++working;
        struct Leave {
            Walk& walk;
            std::unique_lock<std::mutex>& guard;
            ~Leave() {
                if (!guard.owns_lock()) guard.lock();
                --walk.working;
                walk.changed.notify_all();
            }
        } leave{*this, guard};
        for (;;) {
            changed.wait(guard, [&] { return !pending.empty() || listing == 0 || !complete; });
            if (!complete || pending.empty()) return;
            const auto folder = std::move(pending.back());
            pending.pop_back();
            ++listing;
            guard.unlock();
            std::vector<Folder> inner;
            bool listed = false;
            try {
                listed = listFolder(folder, visit, inner);
            } catch (...) {
                guard.lock();
                --listing;
                complete = false;
                throw;
            }
            guard.lock();
            --listing;
            pending.insert(pending.end(), std::make_move_iterator(inner.begin()),
                           std::make_move_iterator(inner.end()));
            complete = complete && listed;
            changed.notify_all();
        }
    }

    // No helper joins from now on, and those that did have left.
    void end() {
        std::unique_lock guard(lock);
        over = true;
        changed.wait(guard, [&] { return working == 0; });
        // A helper still queued holds the walk: not the folders a stopped walk left unlisted.
        pending.clear();
    }
};

}  // namespace

bool FolderWalk::walk(const std::filesystem::path& top, int threads, const Visit& visit) {
    std::vector<Item> root{{{}, {}, -1, 0}};
    const auto& status = root.front().status;
    if (::lstat(top.c_str(), &root.front().status) != 0 || !S_ISDIR(status.st_mode) || !visit(root))
        return false;
    // The top is opened as the others are, relative to a parent: the working folder, never closed.
    const auto parent = std::make_shared<const FileDescriptor>(AT_FDCWD);
    const auto walk = std::make_shared<Walk>(visit);
    walk->pending.push_back({parent, top.string(), status.st_dev, status.st_ino, {}});
    // The helpers share the walk's state, which outlives them: one may start after the walk ended.
    for (int helper = 1; helper < threads; ++helper) {
        if (!HelperThreads::start([walk] { walk->take(); })) break;
    }
    {
        // The helpers that joined are waited for, whatever this thread's own share ends in.
        struct Over {
            Walk& walk;
            ~Over() { walk.end(); }
        } over{*walk};
        walk->take();
    }
    return walk->complete;
}

}  // namespace platform
