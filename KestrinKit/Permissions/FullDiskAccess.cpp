/*
 * Infers the permission from whether protected files open. isGranted() walks the probe files
 * through the function it is handed and stops at the first one that is not missing.
 */
#include "KestrinKit/Permissions/FullDiskAccess.h"

#include <fcntl.h>
#include <cerrno>

#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/XdgFolders.h"

namespace kestrin::FullDiskAccess {

const std::vector<std::filesystem::path>& probeFiles() {
    // Built on the first call, so the returned reference stays valid afterwards.
    static const std::vector<std::filesystem::path> files{
        "/Library/Application Support/com.apple.TCC/TCC.db",
        platform::homeFolder() / "Library/Safari/CloudTabs.db",
    };
    return files;
}

Opened probe(const std::filesystem::path& file) {
    const platform::FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (descriptor.valid()) return Opened::opened;
    // errno still holds the error of the failed open here; a later system call could overwrite it.
    return errno == ENOENT ? Opened::missing : Opened::refused;
}

bool isGranted(const std::function<Opened(const std::filesystem::path&)>& probe, bool skip) {
    if (skip) return false;
    for (const auto& file : probeFiles()) {
        switch (probe(file)) {
            case Opened::opened:
                return true;
            case Opened::refused:
                return false;
            case Opened::missing:
                // Leaves only the switch, so the loop goes on to the next file.
                break;
        }
    }
    return false;
}

}  // namespace kestrin::FullDiskAccess
