// The zip expansion on several threads, run in this process so that the thread checker sees every
// worker: each entry lands once, as it was stored, however many workers write; a failure in any
// worker ends the run with nothing of it left. The expansion of an archive as it arrives ends as
// the whole archive's does, or fails leaving nothing.
#include "Platform/Tools/common/ZipExpansion.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "Platform/Files/FileDescriptor.h"
#include "Platform/Tools/common/ArchiveHandle.h"
#include "Platform/Tools/common/EntryWriter.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipWriter.h"

namespace fs = std::filesystem;
using platform::tools::ExpansionBudget;
using platform::tools::GrowingArchive;
using platform::tools::ZipExpansion;
using support::ZipEntry;
using Type = ZipEntry::Type;

namespace {

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// An app of `count` files: random ones (stored as they are) and text ones (deflated), some empty;
// some in folders the archive lists with their own modes, the others in folders it does not list,
// which the workers make as they go; and two links.
std::vector<ZipEntry> manyFiles(int count) {
    std::vector<ZipEntry> entries{{"Foo.app/", Type::folder, "", 0755},
                                  {"Foo.app/Contents/", Type::folder, "", 0755}};
    for (int f = 0; f < 8; ++f)
        entries.push_back(
            {"Foo.app/Contents/" + std::to_string(f) + "/", Type::folder, "", f % 2 ? 0750 : 0755});
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<std::size_t>(i);
        std::string content = i % 50 == 1  ? ""
                              : i % 3 == 0 ? randomBytes(300 + n * 37 % 20000, static_cast<unsigned>(i))
                                           : std::string(10 + n * 13 % 5000, static_cast<char>('a' + i % 26));
        const auto folder = i % 2 ? "Foo.app/Contents/" + std::to_string(i % 8) + "/"
                                  : "Foo.app/Contents/Unlisted/" + std::to_string(i % 5) + "/";
        entries.push_back({folder + std::to_string(i), Type::file, std::move(content), i % 4 ? 0644 : 0755});
    }
    entries.push_back({"Foo.app/Contents/Current", Type::link, "1"});
    entries.push_back({"Foo.app/Contents/3/same", Type::link, "../1/1"});
    return entries;
}

struct Item {
    Type type;
    std::string content;  // file data or link target
    mode_t mode;          // of files
    friend bool operator==(const Item&, const Item&) = default;
};

// The files and links below `root`, by name relative to it.
std::map<std::string, Item> filesAndLinks(const fs::path& root) {
    std::map<std::string, Item> items;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const auto name = item.path().lexically_relative(root).string();
        if (item.is_symlink()) {
            items[name] = {Type::link, fs::read_symlink(item.path()).string(), 0};
        } else if (item.is_regular_file()) {
            struct stat info {};
            ::stat(item.path().c_str(), &info);
            std::ifstream in(item.path(), std::ios::binary);
            items[name] = {Type::file, {std::istreambuf_iterator<char>(in), {}}, info.st_mode & 07777};
        }
    }
    return items;
}

std::map<std::string, Item> filesAndLinks(const std::vector<ZipEntry>& entries) {
    std::map<std::string, Item> items;
    for (const auto& e : entries) {
        if (e.type == Type::folder) continue;
        items[e.name] = {e.type, e.content, e.type == Type::file ? static_cast<mode_t>(e.mode) : 0};
    }
    return items;
}

// The time zone as ditto sets it. Left unset, the C library reloads the zone for every entry's time,
// under a lock of its own that the thread checker cannot see, and it would report a race there.
class ZipExpansionTest : public testing::Test {
    support::ScopedEnv zone_{{"TZ", ":/etc/localtime"}};
};

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename().string());
    return names;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every item below `root` as the expansion leaves it: kind, content's digest or link target, mode,
// and time (but a link's).
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> items;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        struct stat info {};
        ::lstat(item.path().c_str(), &info);
        auto& line = items[item.path().lexically_relative(root).string()];
        line = std::to_string(info.st_mode) + " ";
        if (S_ISLNK(info.st_mode)) {
            line += fs::read_symlink(item.path()).string();
            continue;
        }
        // A folder the archive does not list has the time it was made.
        if (!S_ISDIR(info.st_mode) || info.st_mtim.tv_sec < std::time(nullptr) - 86400)
            line += std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
        if (S_ISREG(info.st_mode)) line += " " + platform::Sha256::ofFile(item.path()).hex();
    }
    return items;
}

// Expands the archive `zip` as a download would store it: a piece at a time into a file beside it,
// told after each piece through a pipe, as ditto -stream is told, then told whole unless `whole` is
// false, when the pipe closes as a failed download's would.
platform::WrittenDigests expandArriving(const fs::path& zip, const fs::path& destination, bool whole = true,
                                        std::uint64_t limit = ~std::uint64_t{0}) {
    const auto bytes = bytesOf(zip);
    const auto arriving = zip.parent_path() / "arriving.zip";
    std::ofstream(arriving, std::ios::binary).flush();
    int fds[2];
    if (::pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const platform::FileDescriptor reading(fds[0]);
    GrowingArchive growth;
    std::jthread following([&] { growth.follow(reading.get()); });
    std::jthread writing([&, telling = platform::FileDescriptor(fds[1])] {
        std::ofstream out(arriving, std::ios::binary);
        constexpr std::size_t piece = 7000;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            const auto end = std::min(bytes.size(), at + piece);
            out.write(bytes.data() + at, static_cast<std::streamsize>(end - at));
            out.flush();
            telling.writeAll(std::to_string(end) + "\n");
        }
        if (whole) telling.writeAll("end\n");
    });
    ExpansionBudget budget(limit);
    auto written = ZipExpansion().expandGrowing(arriving, destination, budget, growth);
    fs::remove(arriving);
    return written;
}
}  // namespace

// Folders are made before their files are written and get their stored times only at the end, so
// a folder written into by the workers still shows the archive's time. Every file is hashed as it is
// written, on whichever worker writes it.
TEST_F(ZipExpansionTest, EveryEntryLandsOnceWhateverTheWorkers) {
    const auto entries = manyFiles(1200);
    support::TempDir dir;
    const auto zip = dir.path() / "x.zip";
    support::writeZip(zip, entries);
    for (const int workers : {1, 3, 8}) {
        SCOPED_TRACE(workers);
        const auto destination = dir.path() / ("d" + std::to_string(workers));
        ExpansionBudget budget;
        const auto written = ZipExpansion(workers).expand(zip, destination, budget);
        EXPECT_EQ(filesAndLinks(destination), filesAndLinks(entries));
        // Each file's digest, from the bytes as they were written, by its name in the archive.
        std::size_t files = 0;
        for (const auto& e : entries) {
            if (e.type != Type::file) continue;
            ++files;
            platform::Sha256 sha;
            sha.update(e.content);
            const auto* digest = written.find(e.name);
            ASSERT_NE(digest, nullptr) << e.name;
            EXPECT_EQ(*digest, sha.finish().value) << e.name;
        }
        EXPECT_EQ(written.size(), files);
        const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
        for (int f = 0; f < 8; ++f) {
            const auto folder = destination / "Foo.app/Contents" / std::to_string(f);
            EXPECT_EQ(fs::status(folder).permissions(), fs::perms(f % 2 ? 0750 : 0755)) << folder;
            EXPECT_LT(fs::last_write_time(folder), dayAgo) << folder;
        }
    }
}

// A fault in the middle of the archive, met by one worker while the others write: the run fails
// naming it, and leaves only what the destination held before, and nothing in the working folder.
// A name too long for a path below the destination is refused before any worker starts: writing it
// would move the working folder that the workers' names are relative to.
TEST_F(ZipExpansionTest, AFailingWorkerStopsTheRunAndLeavesNothing) {
    const auto entries = manyFiles(1200);
    const auto& middle = *std::find_if(entries.begin(), entries.end(),
                                       [](const ZipEntry& e) { return e.name.ends_with("/600"); });
    ASSERT_GT(middle.content.size(), 1000u);  // random data, stored as it is
    std::string deep = "Foo.app/Contents/Deep";
    while (deep.size() < PATH_MAX) deep += "/" + std::string(200, 'd');
    std::uint64_t total = 0;
    for (const auto& e : entries) total += e.type == Type::file ? e.content.size() : 0;
    const struct {
        const char* name;
        std::vector<ZipEntry> entries;
        bool damaged;
        std::uint64_t limit;
        std::string message;
    } cases[] = {
        {"damaged data in the middle", entries, true, ~std::uint64_t{0}, middle.name},
        {"the limit reached halfway", entries, false, total / 2, "more than its limit"},
        {"the same file twice, far apart",
         [&] {
             auto twice = entries;
             twice.insert(twice.begin() + 900, middle);
             return twice;
         }(),
         false, ~std::uint64_t{0}, middle.name},
        {"a name too long, in the middle",
         [&] {
             auto tooLong = entries;
             tooLong.insert(tooLong.begin() + 600, {deep + "/file", Type::file, "x"});
             return tooLong;
         }(),
         false, ~std::uint64_t{0}, "longer than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        const auto zip = dir.path() / "x.zip";
        support::writeZip(zip, c.entries);
        if (c.damaged)
            support::damageZip(zip, std::string_view(middle.content).substr(middle.content.size() / 2, 256));
        const auto destination = dir.path() / "d";
        fs::create_directories(destination);
        std::ofstream(destination / "keep") << "kept";
        const auto working = dir.path() / "working";
        fs::create_directories(working);
        const auto previous = fs::current_path();
        fs::current_path(working);
        ExpansionBudget budget(c.limit);
        try {
            ZipExpansion(4).expand(zip, destination, budget);
            ADD_FAILURE() << "expanded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        fs::current_path(previous);
        EXPECT_EQ(namesIn(destination), std::set<std::string>{"keep"});
        EXPECT_EQ(namesIn(working), std::set<std::string>{});
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"d", "working", "x.zip"}));
        std::ifstream kept(destination / "keep");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    }
}

// Every worker converts names flagged as UTF-8 on its own thread, whatever the process's locale
// (here the C locale, which has no character type for them).
TEST_F(ZipExpansionTest, NamesFlaggedAsUtf8ExpandOnEveryWorker) {
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 200; ++i)
        entries.push_back(
            {"Caf\u00e9.app/R\u00e9sum\u00e9 " + std::to_string(i), Type::file, std::to_string(i)});
    support::TempDir dir;
    support::writeZip(dir.path() / "x.zip", entries, true);
    ExpansionBudget budget;
    ZipExpansion(4).expand(dir.path() / "x.zip", dir.path() / "d", budget);
    EXPECT_EQ(filesAndLinks(dir.path() / "d"), filesAndLinks(entries));
}

// The workers follow the cores the process may run on (as taskset limits them), up to eight.
TEST(ZipExpansion, WorkersFollowTheCoresAllowed) {
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(ZipExpansion::defaultWorkers(), std::min(CPU_COUNT(&all), 8));
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(ZipExpansion::defaultWorkers(), 1);
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
}

// An archive expanded as it arrives, from its entries' own headers, ends as the whole archive's
// expansion ends: the same items with the same contents, link targets, modes and times, which only
// the archive's listing gives, and the same digests.
TEST_F(ZipExpansionTest, AnArchiveExpandedAsItArrivesEndsAsTheWholeArchive) {
    const struct {
        const char* name;
        std::vector<ZipEntry> entries;
    } cases[] = {
        {"stored and deflated files, empty ones, links, folders listed and not", manyFiles(300)},
        {"an empty file alone", {{"A.app/", Type::folder, "", 0755}, {"A.app/empty", Type::file, ""}}},
        {"a link to a folder listed after it",
         {{"A.app/Current", Type::link, "Versions/A"},
          {"A.app/Versions/", Type::folder, "", 0750},
          {"A.app/Versions/A/", Type::folder, "", 0700},
          {"A.app/Versions/A/tool", Type::file, randomBytes(70000, 3), 0755}}},
        {"nested folders, some not listed",
         {{"A.app/", Type::folder, "", 0755},
          {"A.app/a/", Type::folder, "", 0711},
          {"A.app/a/b/c/d/file", Type::file, "deep", 0600}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        const auto zip = dir.path() / "x.zip";
        support::writeZip(zip, c.entries);
        ExpansionBudget budget;
        const auto whole = ZipExpansion(3).expand(zip, dir.path() / "whole", budget);
        const auto arrived = expandArriving(zip, dir.path() / "arrived");
        EXPECT_EQ(tree(dir.path() / "arrived"), tree(dir.path() / "whole"));
        EXPECT_EQ(arrived.text(), whole.text());
    }
}

// A listing at the archive's end that disagrees with the entries written from their own headers, an
// archive never told whole (a failed download), one that expands past its limit, or one whose
// entries' ends cannot be found from their headers: the expansion fails, and leaves only what the
// destination held before.
TEST_F(ZipExpansionTest, AnArchiveExpandedAsItArrivesFailsAndLeavesNothing) {
    const auto entries = manyFiles(40);
    std::uint64_t total = 0;
    for (const auto& e : entries) total += e.type == Type::file ? e.content.size() : 0;
    const std::string named = "Foo.app/Contents/1/1";
    // The listing's copy of a name is the last one in the archive, 46 bytes after its record's start,
    // which gives the entry's uncompressed size at 24 and its header's place at 42.
    const auto inListing = [&](std::string& bytes) { return bytes.rfind(named); };
    const struct {
        const char* name;
        std::function<void(std::string&)> change;
        bool whole;
        std::string message;
        std::uint64_t limit = ~std::uint64_t{0};
    } cases[] = {
        {"an empty file the listing places at its folder's header",
         [&](std::string& b) {
             const auto other = b.find("Foo.app/Contents/1/") - 30;
             for (int i = 0; i < 4; ++i) b[inListing(b) - 46 + 42 + i] = static_cast<char>(other >> (8 * i));
         },
         true, "does not match"},
        {"a size the listing gives otherwise", [&](std::string& b) { ++b[inListing(b) - 46 + 24]; }, true,
         "uncompressed size"},
        {"never whole", [](std::string&) {}, false, "before it was whole"},
        {"the limit reached halfway", [](std::string&) {}, true, "more than its limit", total / 2},
        {"a file stored as it is with its size after it",
         [&](std::string& b) {
             const auto header = b.find(named) - 30;
             b[header + 8] = 0;
         },
         true, "stored with its size after it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        const auto zip = dir.path() / "x.zip";
        support::writeZip(zip, entries);
        auto bytes = bytesOf(zip);
        c.change(bytes);
        std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
        const auto destination = dir.path() / "d";
        fs::create_directories(destination);
        std::ofstream(destination / "keep") << "kept";
        try {
            expandArriving(zip, destination, c.whole, c.limit);
            ADD_FAILURE() << "expanded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(namesIn(destination), std::set<std::string>{"keep"});
    }
}

// A file is never written through a link on its way, even one that leads to a folder inside the
// destination, which a guard against leaving the destination alone lets through.
TEST_F(ZipExpansionTest, AFileIsNeverWrittenThroughALinkInsideTheDestination) {
    support::TempDir dir;
    const auto zip = dir.path() / "x.zip";
    support::writeZip(zip, {{"a/file", Type::file, "data"}});
    const auto destination = dir.path() / "d";
    fs::create_directories(destination / "b");
    fs::create_directory_symlink("b", destination / "a");
    platform::tools::ArchiveReader in(archive_read_new());
    archive_read_support_format_zip(in.get());
    ASSERT_EQ(archive_read_open_filename(in.get(), zip.c_str(), 4096), ARCHIVE_OK);
    archive_entry* entry = nullptr;
    ASSERT_EQ(archive_read_next_header(in.get(), &entry), ARCHIVE_OK);
    ExpansionBudget budget;
    platform::tools::EntryWriter out(fs::canonical(destination), budget);
    EXPECT_THROW(out.write(in.get(), entry), std::runtime_error);
    EXPECT_FALSE(fs::exists(destination / "b" / "file"));
}
