#include "Platform/Tools/common/TreeCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace platform::tools;

TEST(TreeCheck, EntryNamesAndLinkTargetsJudgedOnTheirText) {
    const struct {
        const char* name;
        const char* target;  // null: a plain entry
        bool refused;
    } cases[] = {
        {"Foo.app/Contents/Info.plist", nullptr, false},
        {"./Foo.app", nullptr, false},
        {"", nullptr, true},
        {"/etc/passwd", nullptr, true},
        {"../x", nullptr, true},
        {"Foo.app/../../x", nullptr, true},
        {"Foo.app/Contents/Current", "Versions/A", false},
        {"Foo.app/Contents/up", "../..", false},
        {"Foo.app/Contents/out", "../../..", true},
        {"Foo.app/abs", "/Applications", true},
        {"Foo.app/empty", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + (c.target ? c.target : "(none)"));
        const bool refused =
            c.target ? escapingLinkTarget(c.name, c.target).has_value() : unsafeEntryName(c.name).has_value();
        EXPECT_EQ(refused, c.refused);
    }
}

TEST(TreeCheck, WholeTreeRefusesWhatLeadsOutOrIsSpecial) {
    const struct {
        const char* name;
        void (*make)(const fs::path& root);
        bool refused;
    } cases[] = {
        {"links that stay inside",
         [](const fs::path& r) {
             fs::create_directories(r / "a" / "b");
             fs::create_symlink("b", r / "a" / "cur");
             fs::create_symlink("../a/cur", r / "a" / "b" / "back");
             fs::create_symlink("missing", r / "dangling");
         },
         false},
        {"a link to itself", [](const fs::path& r) { fs::create_symlink(r / "self", r / "self"); }, false},
        {"link to an absolute path outside", [](const fs::path& r) { fs::create_symlink("/etc", r / "etc"); },
         true},
        {"chain that is harmless link by link",
         [](const fs::path& r) {
             fs::create_directories(r / "a");
             fs::create_symlink("..", r / "a" / "up");
             fs::create_symlink("up/../x", r / "a" / "out");
         },
         true},
        {"hard link",
         [](const fs::path& r) {
             std::ofstream(r / "f") << "x";
             fs::create_hard_link(r / "f", r / "g");
         },
         true},
        {"named pipe", [](const fs::path& r) { ::mkfifo((r / "p").c_str(), 0644); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir outer;
        const auto root = outer.path() / "root";
        fs::create_directories(root);
        c.make(root);
        if (c.refused) {
            EXPECT_THROW(secureTree(root), std::runtime_error);
        } else {
            EXPECT_NO_THROW(secureTree(root));
        }
    }
}

TEST(TreeCheck, RefusedLinkIsRemovedAndSetIdBitsDropped) {
    support::TempDir dir;
    std::ofstream(dir.path() / "tool") << "x";
    ::chmod((dir.path() / "tool").c_str(), 06755);
    ASSERT_NO_THROW(secureTree(dir.path()));
    struct stat info {};
    ::stat((dir.path() / "tool").c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0755u);

    fs::create_symlink("/etc", dir.path() / "etc");
    EXPECT_THROW(secureTree(dir.path()), std::runtime_error);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "etc")));
}
