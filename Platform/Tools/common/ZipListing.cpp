#include "Platform/Tools/common/ZipListing.h"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

#include "Platform/Tools/common/EntryWriter.h"

namespace platform::tools {
namespace fs = std::filesystem;

namespace {

// A worker takes this many consecutive files, or files of this many bytes, at a time: enough to
// make the taking rare, few enough that the workers end together.
constexpr std::size_t runFiles = 32;
constexpr std::int64_t runBytes = std::int64_t{1} << 20;

// The folder part of an entry's name, as stored ("a/b/c" -> "a/b", "a/b/" -> "a/b").
std::string_view folderOf(std::string_view name) {
    if (name.ends_with('/')) name.remove_suffix(1);
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}

// The links listed so far. libarchive's writer refuses to write through a link on disk, and here
// the links are made last: an entry below a link listed before it is refused by its name instead.
// A file or folder of a link's own name replaces that link, as the writer does.
class EarlierLinks {
public:
    void pass(std::string_view name, mode_t type) {
        if (names_.empty() && type != AE_IFLNK) return;
        const auto normal = normalName(name);
        for (auto way = normal.parent_path(); !way.empty(); way = way.parent_path())
            if (names_.contains(way))
                throw std::runtime_error(std::string(name) + " would be written through the link " +
                                         way.string());
        if (type == AE_IFLNK) {
            names_.insert(normal);
        } else {
            names_.erase(normal);
        }
    }

private:
    std::set<fs::path> names_;
};

}  // namespace

EntryCopy unlistedFolder(const fs::path& name, mode_t umask) {
    EntryCopy entry(archive_entry_new());
    archive_entry_copy_pathname(entry.get(), name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFDIR);
    archive_entry_set_perm(entry.get(), 0777 & ~umask);
    return entry;
}

fs::path normalName(std::string_view name) {
    const auto normal = fs::path(name).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

void checkLength(std::string_view name, const fs::path& root) {
    // PATH_MAX counts the closing zero; a slash joins the name to the root.
    if (root.native().size() + 1 + name.size() >= PATH_MAX)
        throw std::runtime_error("name longer than " + root.string() +
                                 " allows: " + std::string(name.substr(0, 64)) + "...");
}

ZipListing listZip(ZipReader& in, const fs::path& root, const std::function<void(archive_entry*)>& visit) {
    ZipListing listing;
    EarlierLinks links;
    std::set<fs::path> listed, needed;
    std::string previousFolder;
    Run run;
    std::int64_t runSize = 0;
    for (std::size_t place = 0; auto* entry = in.next(); ++place) {
        EntryWriter::check(entry);
        const std::string_view name = archive_entry_pathname(entry);
        checkLength(name, root);
        const auto type = archive_entry_filetype(entry);
        links.pass(name, type);
        if (visit) visit(entry);
        if (type == AE_IFDIR) {
            listing.folders.emplace_back(archive_entry_clone(entry));
            listed.insert(normalName(name));
            continue;
        }
        // Files come in folders, mostly many to one: each folder's way is looked at once.
        if (const auto folder = folderOf(name); folder != previousFolder) {
            for (auto way = fs::path(folder).lexically_normal();
                 !way.empty() && way != "." && needed.insert(way).second;)
                way = way.parent_path();
            previousFolder = folder;
        }
        if (type == AE_IFLNK) {
            listing.links.emplace_back(archive_entry_clone(entry));
            continue;
        }
        listing.files.push_back(place);
        runSize += std::max<std::int64_t>(archive_entry_size(entry), 0);
        if (listing.files.size() - run.begin >= runFiles || runSize >= runBytes) {
            run.end = listing.files.size();
            listing.runs.push_back(run);
            run.begin = run.end;
            runSize = 0;
        }
    }
    if (run.begin < listing.files.size()) listing.runs.push_back({run.begin, listing.files.size()});
    const mode_t umask = ::umask(0);
    ::umask(umask);
    for (const auto& folder : needed)
        if (!listed.contains(folder)) listing.folders.push_back(unlistedFolder(folder, umask));
    return listing;
}

}  // namespace platform::tools
