#include "Platform/Files/XdgFolders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "tests/support/ScopedEnv.h"

namespace {

const char* const variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"};

// Sets the variables a case names, unsets the others, and restores them all afterwards.
class XdgFolders : public ::testing::Test {
protected:
    void use(const std::map<std::string, std::string>& values) {
        for (const char* name : variables) {
            const auto it = values.find(name);
            env_.set(name, it != values.end() ? std::optional<std::string>(it->second) : std::nullopt);
        }
    }

private:
    support::ScopedEnv env_;
};

TEST_F(XdgFolders, FollowsTheVariablesAndIgnoresRelativeOrEmptyValues) {
    using Lookup = std::function<std::filesystem::path()>;
    const struct {
        const char* name;
        Lookup lookup;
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
        use(c.env);
        EXPECT_EQ(c.lookup(), c.expect);
    }
}

TEST_F(XdgFolders, HomeComesFromThePasswordDatabaseWithoutAUsableHome) {
    const passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr) GTEST_SKIP() << "this user has no password entry";
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
        SCOPED_TRACE(home == nullptr ? "unset" : home);
        use(home == nullptr ? std::map<std::string, std::string>{}
                            : std::map<std::string, std::string>{{"HOME", home}});
        EXPECT_EQ(platform::homeFolder(), std::filesystem::path(entry->pw_dir));
        EXPECT_EQ(platform::xdgConfigHome(), std::filesystem::path(entry->pw_dir) / ".config");
    }
}

}  // namespace
