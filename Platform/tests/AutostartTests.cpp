#include "Platform/Desktop/Autostart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace Autostart = platform::Autostart;

// Each test gets its own XDG config home, and the caller's value comes back afterwards.
class AutostartTest : public ::testing::Test {
protected:
    std::filesystem::path entry(const std::string& id) const {
        return dir_.path() / "autostart" / (id + ".desktop");
    }
    void write(const std::string& id, const std::string& text) const {
        std::filesystem::create_directories(entry(id).parent_path());
        std::ofstream(entry(id)) << text;
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    support::TempDir dir_;
    support::ScopedEnv env_{{"XDG_CONFIG_HOME", dir_.path().string()}};
};

TEST_F(AutostartTest, EnableWritesAnEntryThatReadsBackAndDisableRemovesIt) {
    EXPECT_FALSE(Autostart::isOn("com.quellmark.kestrin.porvalis"));
    Autostart::enable("com.quellmark.kestrin.porvalis", "Porvalis",
                      "/opt/Porvalis.app/Contents/MacOS/Porvalis");
    const auto file = entry("com.quellmark.kestrin.porvalis");
    EXPECT_EQ(read(file),
              "[Desktop Entry]\nType=Application\nName=Porvalis\n"
              "Exec=\"/opt/Porvalis.app/Contents/MacOS/Porvalis\" --launched-at-login\n"
              "X-GNOME-Autostart-enabled=true\n");
    EXPECT_TRUE(Autostart::isOn("com.quellmark.kestrin.porvalis"));

    Autostart::disable("com.quellmark.kestrin.porvalis");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(Autostart::isOn("com.quellmark.kestrin.porvalis"));
    EXPECT_NO_THROW(Autostart::disable("com.quellmark.kestrin.porvalis")) << "already off";
}

// The value is first unescaped as a desktop-entry string (each "\\" is one backslash), then split
// as quoted arguments; the expectations are written as they stand in the file.
TEST_F(AutostartTest, ExecKeepsThePathOneLiteralArgument) {
    const struct {
        const char* name;
        const char* path;
        const char* exec;
    } cases[] = {
        {"plain", "/a/b", R"("/a/b")"},
        {"space", "/My Apps/X.app/Contents/MacOS/X", R"("/My Apps/X.app/Contents/MacOS/X")"},
        {"double quote", "/a\"b", R"("/a\\"b")"},
        {"backquote", "/a`id`", R"("/a\\`id\\`")"},
        {"dollar", "/$HOME/x", R"("/\\$HOME/x")"},
        {"percent", "/100%u", R"(/bin/sh -c "exec \\"\\$0\\" \\"\\$@\\"" "/100%%u")"},
        {"backslash", "/a\\b", R"("/a\\\\b")"},
        {"line break", "/a\nb", R"("/a\nb")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Autostart::execValue(c.path), c.exec);
    }
}

// Started as a desktop starts it (gio reads the entry as GNOME's session does), the entry runs the
// program itself with the login argument, whatever the program's path holds.
TEST_F(AutostartTest, TheDesktopStartsTheProgramWithTheLoginArgument) {
    const char* folders[] = {"a=b", "two words", "quote\"d", "back`tick`", "$HOME",           "back\\slash",
                             "p%",  "100%sure",  "a%%b",     "pct%f",      "%$HOME \"`x`\"\\"};
    const auto ran = dir_.path() / "ran.txt";
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        std::filesystem::remove(ran);
        const auto program = dir_.path() / "apps" / folder / "Porvalis";
        std::filesystem::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" << ran.string()
                               << ".part' && mv '" << ran.string() << ".part' '" << ran.string() << "'\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        Autostart::enable("app", "App", program);

        ASSERT_EQ(std::system(("gio launch '" + entry("app").string() + "'").c_str()), 0);
        // gio returns once the program is started; its output comes when it has run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(ran) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(read(ran), program.string() + "\n--launched-at-login\n");
    }
}

TEST_F(AutostartTest, AnEntryIsOnUnlessItHidesOrIsSwitchedOff) {
    const struct {
        const char* name;
        const char* text;
        bool on;
    } cases[] = {
        {"plain entry", "[Desktop Entry]\nType=Application\nExec=x\n", true},
        {"hidden", "[Desktop Entry]\nExec=x\nHidden=true\n", false},
        {"hidden false", "[Desktop Entry]\nExec=x\nHidden=false\n", true},
        {"switched off", "[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=false\n", false},
        {"switched on", "[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=true\n", true},
        {"spaces around the sign", "[Desktop Entry]\nHidden = true\n", false},
        {"key of another group", "[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n", true},
        {"empty file", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("app", c.text);
        EXPECT_EQ(Autostart::isOn("app"), c.on);
    }
}

TEST_F(AutostartTest, RefusesIdsThatAreNotAFileName) {
    for (const char* id : {"", ".hidden", "..", "a/b", "../evil"}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(Autostart::enable(id, "X", "/x"), std::system_error);
        EXPECT_THROW(Autostart::disable(id), std::system_error);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "autostart"));
}

// Root ignores permissions, so the failures come from what stands in the way.
TEST_F(AutostartTest, FailuresThrowStdSystemError) {
    std::ofstream(dir_.path() / "autostart") << "a file where the folder belongs";
    EXPECT_THROW(Autostart::enable("app", "App", "/x"), std::system_error);
    std::filesystem::remove(dir_.path() / "autostart");

    std::filesystem::create_directories(entry("app") / "inside");
    EXPECT_THROW(Autostart::disable("app"), std::system_error);
    EXPECT_THROW(Autostart::enable("app", "App", "/x"), std::system_error);
    EXPECT_TRUE(std::filesystem::is_directory(entry("app") / "inside"));
}

}  // namespace
