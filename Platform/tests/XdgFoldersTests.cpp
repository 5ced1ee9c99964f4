/*
 * Checks how the folder look-ups turn environment variables, the password database and
 * user-dirs.dirs into paths. Each case sets its environment through the fixture before it calls a
 * look-up. For a variable that names one folder, an absolute value is taken, and an unset or
 * relative one gives way to a default. XDG_DATA_DIRS, a list, drops its relative parts one by one
 * instead.
 */
#include "Platform/Files/XdgFolders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

// A variable that a case names must be listed here, as use passes over other names without a word.
const char* const variables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                 "XDG_CACHE_HOME", "XDG_DATA_DIRS",   "TMPDIR"};

// Sets the variables a case names, unsets the others, and restores them all afterwards.
class XdgFolders : public ::testing::Test {
protected:
    // Goes through the list of variables rather than through values, so that a name the case
    // leaves out is unset and does not keep its value from the case before or from the user's own
    // environment.
    void use(const std::map<std::string, std::string>& values) {
        for (const char* name : variables) {
            const auto it = values.find(name);
            env_.set(name, it != values.end() ? std::optional<std::string>(it->second) : std::nullopt);
        }
    }

private:
    // GoogleTest makes a new fixture object for each test, so what one test sets does not reach
    // the next.
    support::ScopedEnv env_;
};

TEST_F(XdgFolders, FollowsTheVariablesAndIgnoresRelativeOrEmptyValues) {
    using Lookup = std::function<std::filesystem::path()>;
    const struct {
        const char* name;
        // Held as a function so that one table can cover several look-ups.
        Lookup lookup;
        // Names left out are unset, so the temporary folder's cases run without HOME.
        std::map<std::string, std::string> env;
        std::filesystem::path expect;
    } cases[] = {
        {"config set", platform::xdgConfigHome, {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/c"}}, "/c"},
        {"config unset", platform::xdgConfigHome, {{"HOME", "/h"}}, "/h/.config"},
        {"config empty", platform::xdgConfigHome, {{"HOME", "/h"}, {"XDG_CONFIG_HOME", ""}}, "/h/.config"},
        {"config relative",
         platform::xdgConfigHome,
         {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "c"}},
         "/h/.config"},
        {"data set", platform::xdgDataHome, {{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}}, "/d"},
        {"data unset", platform::xdgDataHome, {{"HOME", "/h"}}, "/h/.local/share"},
        {"data relative",
         platform::xdgDataHome,
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "./d"}},
         "/h/.local/share"},
        {"cache set", platform::xdgCacheHome, {{"HOME", "/h"}, {"XDG_CACHE_HOME", "/k"}}, "/k"},
        {"cache unset", platform::xdgCacheHome, {{"HOME", "/h"}}, "/h/.cache"},
        {"cache relative", platform::xdgCacheHome, {{"HOME", "/h"}, {"XDG_CACHE_HOME", "k"}}, "/h/.cache"},
        {"one variable does not leak into another",
         platform::xdgCacheHome,
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
         "/h/.cache"},
        {"temporary set", platform::temporaryFolder, {{"TMPDIR", "/t"}}, "/t"},
        {"temporary unset", platform::temporaryFolder, {}, "/tmp"},
        {"temporary relative", platform::temporaryFolder, {{"TMPDIR", "t"}}, "/tmp"},
        {"home set", platform::homeFolder, {{"HOME", "/h"}}, "/h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one process, so a look-up that kept its value from an earlier call
        // would fail here.
        use(c.env);
        EXPECT_EQ(c.lookup(), c.expect);
    }
}

// A relative folder would depend on the working directory and is skipped; only a variable that is
// unset or empty falls back to the default, as the base directory rules say.
TEST_F(XdgFolders, DataDirsKeepTheirOrderAndSkipRelativeFolders) {
    using Folders = std::vector<std::filesystem::path>;
    const struct {
        const char* name;
        std::optional<std::string> value;
        // The value rel::/a:./x: has the parts rel, nothing, /a, ./x and nothing, of which only /a
        // is absolute. With rel alone the list is empty and the defaults do not step in. Paths
        // with and without a trailing slash compare unequal, so /a/ must come back as written.
        Folders expect;
    } cases[] = {
        {"unset", std::nullopt, {"/usr/local/share", "/usr/share"}},
        {"empty", "", {"/usr/local/share", "/usr/share"}},
        {"in order", "/b:/a/", {"/b", "/a/"}},
        {"relative and empty parts", "rel::/a:./x:", {"/a"}},
        {"only relative", "rel", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.value ? std::map<std::string, std::string>{{"XDG_DATA_DIRS", *c.value}}
                    : std::map<std::string, std::string>{});
        EXPECT_EQ(platform::xdgDataDirs(), c.expect);
    }
}

// As `xdg-user-dir` reads user-dirs.dirs: the last line of a name counts, "$HOME/…" or an absolute
// path in double quotes; anything else, or no file, leaves ~/Downloads and ~/Desktop.
TEST_F(XdgFolders, UserDirsFollowTheirFileElseTheFoldersInTheHome) {
    support::TempDir config;
    const struct {
        const char* name;
        const char* file;  // none: no user-dirs.dirs
        // With HOME as /h, both $HOME and $HOME/ give /h, and /data/dl/ loses its trailing slash,
        // unlike a folder in XDG_DATA_DIRS. $HOME counts only as a whole word, so $HOMEX/y leaves
        // the default. A backslash makes the quote or dollar sign after it an ordinary character.
        std::filesystem::path download, desktop;
    } cases[] = {
        {"no file", nullptr, "/h/Downloads", "/h/Desktop"},
        {"as written by xdg-user-dirs-update",
         "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/T\u00e9l\u00e9chargements\"\n",
         "/h/T\u00e9l\u00e9chargements", "/h/Bureau"},
        {"absolute", "XDG_DOWNLOAD_DIR=\"/data/dl/\"\n", "/data/dl", "/h/Desktop"},
        {"switched off", "XDG_DOWNLOAD_DIR=\"$HOME/\"\nXDG_DESKTOP_DIR=\"$HOME\"\n", "/h", "/h"},
        {"escaped",
         R"(XDG_DOWNLOAD_DIR="$HOME/My \"Stuff\" \$HOME")"
         "\n",
         "/h/My \"Stuff\" $HOME", "/h/Desktop"},
        {"last line wins", "XDG_DOWNLOAD_DIR=\"$HOME/a\"\nXDG_DOWNLOAD_DIR=\"$HOME/b\"\n", "/h/b",
         "/h/Desktop"},
        {"commented out", "#XDG_DOWNLOAD_DIR=\"/x\"\n", "/h/Downloads", "/h/Desktop"},
        {"relative", "XDG_DOWNLOAD_DIR=\"dl\"\n", "/h/Downloads", "/h/Desktop"},
        {"not quoted", "XDG_DOWNLOAD_DIR=/x\n", "/h/Downloads", "/h/Desktop"},
        {"not closed", "XDG_DOWNLOAD_DIR=\"/x\n", "/h/Downloads", "/h/Desktop"},
        {"another variable", "XDG_HOMEDOWNLOAD_DIR=\"/x\"\nXDG_DOWNLOAD_DIRS=\"/y\"\n", "/h/Downloads",
         "/h/Desktop"},
        {"$HOME as a prefix of a word", "XDG_DOWNLOAD_DIR=\"$HOMEX/y\"\n", "/h/Downloads", "/h/Desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use({{"HOME", "/h"}, {"XDG_CONFIG_HOME", config.path().string()}});
        // The cases share one folder, so a case without a file must not find the one an earlier
        // case wrote. Where there is no file, remove only returns false.
        std::filesystem::remove(config.path() / "user-dirs.dirs");
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the look-ups read it.
        if (c.file) std::ofstream(config.path() / "user-dirs.dirs") << c.file;
        EXPECT_EQ(platform::xdgDownloadDir(), c.download);
        EXPECT_EQ(platform::xdgDesktopDir(), c.desktop);
    }
}

TEST_F(XdgFolders, HomeComesFromThePasswordDatabaseWithoutAUsableHome) {
    const passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr) GTEST_SKIP() << "this user has no password entry";
    // The cast gives the list a single element type, which a bare nullptr beside string literals
    // would not.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
        SCOPED_TRACE(home == nullptr ? "unset" : home);
        // An empty map unsets HOME, while an empty string sets it to nothing; both must lead to
        // the password entry.
        use(home == nullptr ? std::map<std::string, std::string>{}
                            : std::map<std::string, std::string>{{"HOME", home}});
        EXPECT_EQ(platform::homeFolder(), std::filesystem::path(entry->pw_dir));
        // XDG_CONFIG_HOME is unset in all three rounds, so this default has to build on the same
        // home folder and not on the relative HOME.
        EXPECT_EQ(platform::xdgConfigHome(), std::filesystem::path(entry->pw_dir) / ".config");
    }
}

}  // namespace
