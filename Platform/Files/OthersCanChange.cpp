#include "Platform/Files/OthersCanChange.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "Platform/Files/FileDescriptor.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Calls `read` (one of the reentrant user and group look-ups) with a buffer that grows until the
// entry fits; the buffer holds the entry's strings, so it lives as long as the entry is read.
template <typename Read>
int withBuffer(std::vector<char>& buffer, Read read) {
    buffer.resize(1024);
    int result = 0;
    while ((result = read(buffer.data(), buffer.size())) == ERANGE) buffer.resize(buffer.size() * 2);
    return result;
}

// The rule on one entry, keeping what it learnt of each group for the entries checked after it.
class Judge {
public:
    // Whether others can change the entry at `path`, whose own status (links not followed) is
    // `status`.
    bool othersCanChange(const fs::path& path, const struct stat& status) {
        if (!isOwn(status.st_uid)) return true;
        return othersCanWrite(path, status);
    }

    bool isOwn(uid_t uid) const { return uid == user_ || uid == 0; }

private:
    // Whether someone but this user and root may write to the entry, which this user or root owns.
    bool othersCanWrite(const fs::path& path, const struct stat& status) {
        // A link's mode says nothing: who can replace it is for the folder that holds it to say.
        if (S_ISLNK(status.st_mode)) return false;
        if ((status.st_mode & S_IWOTH) != 0) return true;
        // With an ACL the group bits are its mask: the most that any user or group entry may write.
        if ((status.st_mode & S_IWGRP) == 0) return false;
        const int extended = ::acl_extended_file_nofollow(path.c_str());
        if (extended == 0 || (extended < 0 && errno == ENOTSUP)) return !isPrivate(status.st_gid);
        if (extended < 0) return true;
        return aclLetsOthersWrite(path, status.st_gid);
    }

    // Whether an entry of the access ACL of `path` (owned by group `group`) lets another user write,
    // or a group other than this user's private one.
    bool aclLetsOthersWrite(const fs::path& path, gid_t group) {
        const std::unique_ptr<std::remove_pointer_t<acl_t>, decltype(&::acl_free)> acl(
            ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS), &::acl_free);
        if (!acl) return true;
        acl_entry_t entry = nullptr;
        for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl.get(), which, &entry) == 1;
             which = ACL_NEXT_ENTRY) {
            acl_tag_t tag = ACL_UNDEFINED_TAG;
            acl_permset_t permissions = nullptr;
            if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permissions) != 0)
                return true;
            if (::acl_get_perm(permissions, ACL_WRITE) != 1) continue;
            if (tag == ACL_GROUP_OBJ && !isPrivate(group)) return true;
            if (tag == ACL_USER || tag == ACL_GROUP) {
                const std::unique_ptr<void, decltype(&::acl_free)> qualifier(::acl_get_qualifier(entry),
                                                                             &::acl_free);
                if (!qualifier) return true;
                if (tag == ACL_USER ? !isOwn(*static_cast<uid_t*>(qualifier.get()))
                                    : !isPrivate(*static_cast<gid_t*>(qualifier.get())))
                    return true;
            }
        }
        return false;
    }

    bool isPrivate(gid_t group) {
        const auto known = groups_.find(group);
        if (known != groups_.end()) return known->second;
        return groups_[group] = isPrivateGroup(group);
    }

    // Whether `group` holds this user alone: named like the user, with no other member, and the
    // primary group of no other user.
    bool isPrivateGroup(gid_t group) {
        const auto& self = userName();
        std::vector<char> groupBuffer;
        struct group groupEntry {};
        struct group* found = nullptr;
        withBuffer(groupBuffer, [&](char* data, std::size_t size) {
            return ::getgrgid_r(group, &groupEntry, data, size, &found);
        });
        if (!self || !found || found->gr_name != *self) return false;
        for (char** member = found->gr_mem; *member; ++member) {
            if (*member != *self) return false;
        }
        // The user database has one cursor for the whole process.
        static std::mutex walking;
        const std::lock_guard lock(walking);
        ::setpwent();
        bool alone = true;
        std::vector<char> buffer;
        passwd entry{};
        for (;;) {
            passwd* other = nullptr;
            const int result = withBuffer(buffer, [&](char* data, std::size_t size) {
                return ::getpwent_r(&entry, data, size, &other);
            });
            if (result == ENOENT || (result == 0 && !other)) break;
            // An entry that could not be read may be another user whose primary group this is.
            if (result != 0 || (other->pw_gid == group && other->pw_uid != user_)) {
                alone = false;
                break;
            }
        }
        ::endpwent();
        return alone;
    }

    // This user's name, looked up once; none when the user database does not know it.
    const std::optional<std::string>& userName() {
        if (!nameRead_) {
            std::vector<char> buffer;
            passwd entry{};
            passwd* self = nullptr;
            withBuffer(buffer, [&](char* data, std::size_t size) {
                return ::getpwuid_r(user_, &entry, data, size, &self);
            });
            if (self) userName_ = self->pw_name;
            nameRead_ = true;
        }
        return userName_;
    }

    uid_t user_ = ::geteuid();
    bool nameRead_ = false;
    std::optional<std::string> userName_;
    std::map<gid_t, bool> groups_;
};

// The first of `resolved` (a path with no link in it) and the folders above it that others can
// change.
std::optional<fs::path> alongPath(const fs::path& resolved, Horizon horizon, Judge& judge) {
    bool belowIsOwn = false;
    for (auto at = resolved;; at = at.parent_path()) {
        struct stat status {};
        // lstat: the resolved path holds no link, so one found here was put in while checking.
        if (::lstat(at.c_str(), &status) != 0 || S_ISLNK(status.st_mode)) return at;
        // In a sticky folder only an entry's owner (and the folder's) may rename or remove it, so
        // others writing there cannot touch this user's entry in it now.
        const bool guards = horizon == Horizon::now && belowIsOwn && S_ISDIR(status.st_mode) &&
                            (status.st_mode & S_ISVTX) != 0;
        if (guards ? !judge.isOwn(status.st_uid) : judge.othersCanChange(at, status)) return at;
        if (at == at.root_path()) return std::nullopt;
        belowIsOwn = judge.isOwn(status.st_uid);
    }
}

// The first of `folder` and the entries under it that others can change, links not followed; the
// entry whose status or listing could not be read when there is one.
std::optional<fs::path> withinTree(const fs::path& folder, Judge& judge) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) return errno == ENOENT ? std::nullopt : std::optional(folder);
    if (judge.othersCanChange(folder, status)) return folder;
    if (!S_ISDIR(status.st_mode)) return std::nullopt;
    std::error_code error;
    auto last = folder;
    for (fs::recursive_directory_iterator it(folder, error), end;; it.increment(error)) {
        if (error) return last;
        if (it == end) return std::nullopt;
        last = it->path();
        if (::lstat(last.c_str(), &status) != 0 || judge.othersCanChange(last, status)) return last;
    }
}

[[noreturn]] void cannotChange(const fs::path& entry) {
    throw std::system_error(errno, std::generic_category(),
                            "cannot keep others from changing " + entry.string());
}

// keepFromOthers on one entry, whose own status (links not followed) is `status`.
void keepEntryFromOthers(const fs::path& entry, const struct stat& status) {
    if (S_ISLNK(status.st_mode)) return;
    const mode_t mode = status.st_mode & 07777 & ~(S_IWGRP | S_IWOTH);
    if (mode != (status.st_mode & 07777) && ::chmod(entry.c_str(), mode) != 0) cannotChange(entry);
    const int extended = ::acl_extended_file_nofollow(entry.c_str());
    if (extended == 0 || (extended < 0 && errno == ENOTSUP)) return;
    if (extended < 0) cannotChange(entry);
    // The ACL the mode alone gives: with the group's write gone from the mask, a named user or
    // group entry would write no more, yet it would come back with any later change of mode.
    const std::unique_ptr<std::remove_pointer_t<acl_t>, decltype(&::acl_free)> plain(::acl_from_mode(mode),
                                                                                     &::acl_free);
    if (!plain || ::acl_set_file(entry.c_str(), ACL_TYPE_ACCESS, plain.get()) != 0) cannotChange(entry);
    if (S_ISDIR(status.st_mode) && ::acl_delete_def_file(entry.c_str()) != 0) cannotChange(entry);
}

}  // namespace

std::optional<fs::path> othersCanChange(const fs::path& path, Horizon horizon) {
    std::error_code error;
    const auto resolved = fs::canonical(path, error);
    if (error) return path;
    Judge judge;
    return alongPath(resolved, horizon, judge);
}

std::optional<fs::path> othersCanChangeBundle(const fs::path& bundle, Horizon horizon) {
    std::error_code error;
    const auto resolved = fs::canonical(bundle, error);
    if (error) return bundle;
    // One resolution for both checks, so the tree walked is the one under the folders checked.
    Judge judge;
    if (auto found = alongPath(resolved, horizon, judge)) return found;
    return withinTree(resolved / "Contents", judge);
}

void keepFromOthers(const fs::path& tree) {
    struct stat status {};
    if (::lstat(tree.c_str(), &status) != 0) cannotChange(tree);
    keepEntryFromOthers(tree, status);
    if (!S_ISDIR(status.st_mode)) return;
    for (fs::recursive_directory_iterator it(tree), end; it != end; ++it) {
        if (::lstat(it->path().c_str(), &status) != 0) cannotChange(it->path());
        keepEntryFromOthers(it->path(), status);
    }
}

bool keepForThisUserAlone(const fs::path& folder) {
    try {
        keepFromOthers(folder);
    } catch (const std::system_error&) {
        return false;
    }
    const FileDescriptor held(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC),
                              folder);
    struct stat status {};
    if (!held.valid() || ::fstat(held.get(), &status) != 0 ||
        ::fchmod(held.get(), S_IRWXU | (status.st_mode & S_ISGID)) != 0)
        return false;
    // The folder held is judged, wherever its name leads by now.
    return !othersCanChange(fs::path("/proc/self/fd") / std::to_string(held.get()), Horizon::now);
}

}  // namespace platform
