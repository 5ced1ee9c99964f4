#include "Platform/Tools/common/InDestination.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <system_error>

#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/RemoveTree.h"
#include "Platform/Tools/common/TreeCheck.h"
#include "Platform/Tools/common/Utf8Names.h"

namespace platform::tools {
namespace fs = std::filesystem;

namespace {

// Makes `folder` the working folder while it lives. Names relative to the destination keep
// libarchive's link guard short: it looks at every folder on an entry's way, the destination's
// own included, for every entry.
class InFolder {
public:
    explicit InFolder(const fs::path& folder)
        : previous_(platform::FileDescriptor::open(".", O_PATH | O_DIRECTORY)) {
        if (::chdir(folder.c_str()) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot enter " + folder.string());
    }
    // Going back fails only when the folder was taken away meanwhile; then no relative name would
    // mean anything there either.
    ~InFolder() { [[maybe_unused]] const int gone = ::fchdir(previous_.get()); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    platform::FileDescriptor previous_;
};

// The names directly inside `folder`.
std::set<fs::path> namesIn(const fs::path& folder) {
    std::set<fs::path> names;
    for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename());
    return names;
}

}  // namespace

WrittenDigests inDestination(
    const fs::path& archive, const fs::path& destination,
    const std::function<WrittenDigests(ArchiveFile& file, const fs::path& root)>& expansion) {
    const auto source = fs::absolute(archive);
    fs::create_directories(destination);
    const auto root = fs::canonical(destination);
    const auto before = namesIn(root);
    try {
        const Utf8Names utf8;
        ArchiveFile file(source);
        const InFolder inRoot(root);
        auto written = expansion(file, root);
        secureTree(root);
        return written;
    } catch (...) {
        // Links that are harmless by their text alone can lead out together, and the tree check
        // has not run over a failed expansion: nothing it wrote may stay.
        for (const auto& name : namesIn(root))
            if (!before.contains(name)) platform::removeTree(root / name);
        throw;
    }
}

}  // namespace platform::tools
