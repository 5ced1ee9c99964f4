// A FUSE file system that stops answering, as a network mount whose server went away (a hung NFS or
// sshfs mount): `porvalis-hung-mount [--list NAME]... [--mirror SOURCE] [--held-log FILE]
// [--end-with-input] MOUNTPOINT`.
// Its root always answers what the kernel asks about the folder itself: its attributes, its listing
// (the NAMEs, as folders, or SOURCE's entries) and its extended attributes. Every other request, a
// look-up of a name in it first of all, is never answered: the caller waits in the kernel until the
// server ends, which aborts the connection and ends every wait with ENOTCONN. With --mirror it first
// answers as a read-only copy of SOURCE, until SIGUSR1. It prints "ready" once mounted and "hung" at
// SIGUSR1; each request it holds is appended to FILE as "<request>\t<path below the root>". With
// --end-with-input it ends when its standard input closes, so that it does not outlive a test
// program that dies.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#define FUSE_USE_VERSION 34
#include <fuse3/fuse_lowlevel.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> hung{false};

void hangNow(int) {
    hung = true;
    const char line[] = "hung\n";
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, line, sizeof line - 1);
}

struct Server {
    std::vector<std::string> listed;
    std::optional<std::string> mirror;
    int heldLog = -1;
    // The mirror's nodes: a node's number indexes its path below the root ("" is the root, node 1).
    std::vector<std::string> paths{"", ""};
    std::map<std::string, fuse_ino_t> nodes{{"", FUSE_ROOT_ID}};

    bool answers(fuse_ino_t node) const { return node == FUSE_ROOT_ID || (mirror && !hung); }

    std::string below(fuse_ino_t node) const { return node < paths.size() ? paths[node] : "?"; }
    std::string child(fuse_ino_t parent, const char* name) const {
        const auto path = below(parent);
        return path.empty() ? name : path + "/" + name;
    }
    std::string source(const std::string& path) const {
        return path.empty() ? *mirror : *mirror + "/" + path;
    }

    // Leaves the request unanswered for good; the caller waits until the connection ends.
    void hold(const char* request, const std::string& path) const {
        if (heldLog < 0) return;
        const auto line = std::string(request) + "\t" + path + "\n";
        [[maybe_unused]] const auto written = ::write(heldLog, line.data(), line.size());
    }

    fuse_ino_t node(const std::string& path) {
        const auto [found, added] = nodes.try_emplace(path, paths.size());
        if (added) paths.push_back(path);
        return found->second;
    }

    std::optional<struct stat> attributes(fuse_ino_t node) const {
        struct stat attr {};
        if (mirror) {
            if (::lstat(source(below(node)).c_str(), &attr) != 0) return std::nullopt;
        } else {
            attr.st_mode = S_IFDIR | 0755;
            attr.st_nlink = 2;
            attr.st_uid = ::getuid();
            attr.st_gid = ::getgid();
        }
        attr.st_ino = node;
        return attr;
    }

    // The folder's entries after "." and "..", each with its node number and type.
    std::vector<std::pair<std::string, struct stat>> entries(fuse_ino_t folder) {
        std::vector<std::pair<std::string, struct stat>> result;
        if (!mirror) {
            for (const auto& name : listed) {
                struct stat attr {};
                attr.st_mode = S_IFDIR;
                attr.st_ino = FUSE_ROOT_ID + 1 + result.size();
                result.emplace_back(name, attr);
            }
            return result;
        }
        DIR* dir = ::opendir(source(below(folder)).c_str());
        if (!dir) return result;
        while (const auto* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat attr {};
            attr.st_mode = DTTOIF(entry->d_type);
            attr.st_ino = node(child(folder, name.c_str()));
            result.emplace_back(name, attr);
        }
        ::closedir(dir);
        return result;
    }
};

Server& serverOf(fuse_req_t request) {
    return *static_cast<Server*>(fuse_req_userdata(request));
}

// Answers with `error` while the mirror answers; holds the request once it stopped.
void refuse(fuse_req_t request, const char* name, fuse_ino_t node, int error) {
    auto& server = serverOf(request);
    if (!server.answers(node)) return server.hold(name, server.below(node));
    fuse_reply_err(request, error);
}

void lookup(fuse_req_t request, fuse_ino_t parent, const char* name) {
    auto& server = serverOf(request);
    const auto path = server.child(parent, name);
    if (!server.mirror || hung) return server.hold("lookup", path);
    fuse_entry_param entry{};
    const auto attr = server.attributes(server.node(path));
    if (!attr) return static_cast<void>(fuse_reply_err(request, errno));
    entry.ino = attr->st_ino;
    entry.attr = *attr;
    // No caching: every later look asks again, and hangs once the mount stops answering.
    entry.attr_timeout = 0;
    entry.entry_timeout = 0;
    fuse_reply_entry(request, &entry);
}

void getattr(fuse_req_t request, fuse_ino_t node, fuse_file_info*) {
    auto& server = serverOf(request);
    if (!server.answers(node)) return server.hold("getattr", server.below(node));
    const auto attr = server.attributes(node);
    if (!attr) return static_cast<void>(fuse_reply_err(request, errno));
    fuse_reply_attr(request, &*attr, 0);
}

void readlink(fuse_req_t request, fuse_ino_t node) {
    auto& server = serverOf(request);
    if (!server.answers(node)) return server.hold("readlink", server.below(node));
    if (!server.mirror) return static_cast<void>(fuse_reply_err(request, EINVAL));
    std::vector<char> target(PATH_MAX + 1);
    const auto length = ::readlink(server.source(server.below(node)).c_str(), target.data(), PATH_MAX);
    if (length < 0) return static_cast<void>(fuse_reply_err(request, errno));
    target[length] = '\0';
    fuse_reply_readlink(request, target.data());
}

void opendir(fuse_req_t request, fuse_ino_t node, fuse_file_info* file) {
    auto& server = serverOf(request);
    if (!server.answers(node)) return server.hold("opendir", server.below(node));
    fuse_reply_open(request, file);
}

void readdir(fuse_req_t request, fuse_ino_t node, size_t size, off_t offset, fuse_file_info*) {
    auto& server = serverOf(request);
    if (!server.answers(node)) return server.hold("readdir", server.below(node));
    auto entries = server.entries(node);
    struct stat folder {};
    folder.st_mode = S_IFDIR;
    entries.insert(entries.begin(), {{".", folder}, {"..", folder}});
    std::vector<char> buffer(size);
    size_t used = 0;
    for (auto index = static_cast<size_t>(offset); index < entries.size(); ++index) {
        const auto& [name, attr] = entries[index];
        const auto needed = fuse_add_direntry(request, buffer.data() + used, size - used, name.c_str(), &attr,
                                              static_cast<off_t>(index + 1));
        if (needed > size - used) break;
        used += needed;
    }
    fuse_reply_buf(request, buffer.data(), used);
}

void releasedir(fuse_req_t request, fuse_ino_t node, fuse_file_info*) {
    auto& server = serverOf(request);
    if (!server.answers(node)) return server.hold("releasedir", server.below(node));
    fuse_reply_err(request, 0);
}

void open(fuse_req_t request, fuse_ino_t node, fuse_file_info* file) {
    auto& server = serverOf(request);
    if (!server.answers(node)) return server.hold("open", server.below(node));
    if ((file->flags & O_ACCMODE) != O_RDONLY) return static_cast<void>(fuse_reply_err(request, EROFS));
    const auto descriptor = ::open(server.source(server.below(node)).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return static_cast<void>(fuse_reply_err(request, errno));
    file->fh = static_cast<uint64_t>(descriptor);
    fuse_reply_open(request, file);
}

void read(fuse_req_t request, fuse_ino_t node, size_t size, off_t offset, fuse_file_info* file) {
    auto& server = serverOf(request);
    if (!server.answers(node)) return server.hold("read", server.below(node));
    std::vector<char> buffer(size);
    const auto count = ::pread(static_cast<int>(file->fh), buffer.data(), size, offset);
    if (count < 0) return static_cast<void>(fuse_reply_err(request, errno));
    fuse_reply_buf(request, buffer.data(), static_cast<size_t>(count));
}

void flush(fuse_req_t request, fuse_ino_t node, fuse_file_info*) {
    refuse(request, "flush", node, 0);
}

void release(fuse_req_t request, fuse_ino_t node, fuse_file_info* file) {
    auto& server = serverOf(request);
    if (!server.answers(node)) return server.hold("release", server.below(node));
    ::close(static_cast<int>(file->fh));
    fuse_reply_err(request, 0);
}

void statfs(fuse_req_t request, fuse_ino_t node) {
    auto& server = serverOf(request);
    // The volume is the server's: even the root's is not answered once the mount hangs.
    if (!server.mirror || hung) return server.hold("statfs", server.below(node));
    struct statvfs volume {};
    if (::statvfs(server.source("").c_str(), &volume) != 0)
        return static_cast<void>(fuse_reply_err(request, errno));
    fuse_reply_statfs(request, &volume);
}

void getxattr(fuse_req_t request, fuse_ino_t node, const char*, size_t) {
    refuse(request, "getxattr", node, ENODATA);
}

void listxattr(fuse_req_t request, fuse_ino_t node, size_t size) {
    auto& server = serverOf(request);
    if (!server.answers(node)) return server.hold("listxattr", server.below(node));
    if (size == 0) return static_cast<void>(fuse_reply_xattr(request, 0));
    fuse_reply_buf(request, nullptr, 0);
}

// Changes: refused as on a read-only volume while answering, held once not.
void setattr(fuse_req_t request, fuse_ino_t node, struct stat*, int, fuse_file_info*) {
    refuse(request, "setattr", node, EROFS);
}
void mknod(fuse_req_t request, fuse_ino_t parent, const char*, mode_t, dev_t) {
    refuse(request, "mknod", parent, EROFS);
}
void mkdir(fuse_req_t request, fuse_ino_t parent, const char*, mode_t) {
    refuse(request, "mkdir", parent, EROFS);
}
void unlink(fuse_req_t request, fuse_ino_t parent, const char*) {
    refuse(request, "unlink", parent, EROFS);
}
void rmdir(fuse_req_t request, fuse_ino_t parent, const char*) {
    refuse(request, "rmdir", parent, EROFS);
}
void symlink(fuse_req_t request, const char*, fuse_ino_t parent, const char*) {
    refuse(request, "symlink", parent, EROFS);
}
void rename(fuse_req_t request, fuse_ino_t parent, const char*, fuse_ino_t, const char*, unsigned int) {
    refuse(request, "rename", parent, EROFS);
}
void link(fuse_req_t request, fuse_ino_t node, fuse_ino_t, const char*) {
    refuse(request, "link", node, EROFS);
}
void create(fuse_req_t request, fuse_ino_t parent, const char*, mode_t, fuse_file_info*) {
    refuse(request, "create", parent, EROFS);
}
void setxattr(fuse_req_t request, fuse_ino_t node, const char*, const char*, size_t, int) {
    refuse(request, "setxattr", node, EROFS);
}
void removexattr(fuse_req_t request, fuse_ino_t node, const char*) {
    refuse(request, "removexattr", node, EROFS);
}

fuse_lowlevel_ops operations() {
    fuse_lowlevel_ops ops{};
    ops.lookup = lookup;
    ops.getattr = getattr;
    ops.setattr = setattr;
    ops.readlink = readlink;
    ops.mknod = mknod;
    ops.mkdir = mkdir;
    ops.unlink = unlink;
    ops.rmdir = rmdir;
    ops.symlink = symlink;
    ops.rename = rename;
    ops.link = link;
    ops.open = open;
    ops.read = read;
    ops.flush = flush;
    ops.release = release;
    ops.opendir = opendir;
    ops.readdir = readdir;
    ops.releasedir = releasedir;
    ops.statfs = statfs;
    ops.setxattr = setxattr;
    ops.getxattr = getxattr;
    ops.listxattr = listxattr;
    ops.removexattr = removexattr;
    ops.create = create;
    return ops;
}

int usage() {
    std::fputs(
        "usage: porvalis-hung-mount [--list NAME]... [--mirror SOURCE] [--held-log FILE] [--end-with-input] "
        "MOUNTPOINT\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Server server;
    bool endWithInput = false;
    const char* mountPoint = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = argument == "--list" || argument == "--mirror" || argument == "--held-log";
        if (valued && i + 1 == argc) return usage();
        if (argument == "--list") {
            server.listed.emplace_back(argv[++i]);
        } else if (argument == "--mirror") {
            server.mirror = argv[++i];
        } else if (argument == "--held-log") {
            server.heldLog = ::open(argv[++i], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (server.heldLog < 0) {
                std::perror(argv[i]);
                return 1;
            }
        } else if (argument == "--end-with-input") {
            endWithInput = true;
        } else if (!mountPoint && argument.rfind("--", 0) != 0) {
            mountPoint = argv[i];
        } else {
            return usage();
        }
    }
    if (!mountPoint) return usage();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ::signal(SIGPIPE, SIG_IGN);
    struct sigaction onHang {};
    onHang.sa_handler = hangNow;
    ::sigaction(SIGUSR1, &onHang, nullptr);

    // auto_unmount: fusermount3 lifts the mount when this process ends, however it ends.
    const char* options[] = {argv[0], "-o",
                             "fsname=porvalis-hung-mount,subtype=porvalis-hung-mount,auto_unmount"};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char**>(options));
    const auto ops = operations();
    auto* session = fuse_session_new(&args, &ops, sizeof ops, &server);
    if (!session) return 1;
    if (fuse_session_mount(session, mountPoint) != 0) return 1;
    if (endWithInput) {
        std::thread([] {
            char ignored;
            while (::read(STDIN_FILENO, &ignored, 1) > 0) {
            }
            // Ending the process closes the device, which aborts the connection: no wait is left.
            ::_exit(0);
        }).detach();
    }
    std::puts("ready");
    return fuse_session_loop(session) == 0 ? 0 : 1;
}
