/*
 * Exercises how a login entry is written, read back, refreshed and removed, using real files in a
 * folder of the test's own. The fixture points the XDG variables there, so `enable` leaves its
 * entry under `autostart` and, in the data folder, a link to the program, which the entry's
 * command names. The tests then compare the text, ask `isOn`, `starts` or `startedProgram`, or
 * have gio and systemd's generator read the entry. A program that gets started leaves its marker
 * and arguments in `ran.txt`, which the test polls for.
 */
#include "Platform/Desktop/Autostart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace Autostart = platform::Autostart;

// Each test gets its own XDG config home, and the caller's value comes back afterwards.
class AutostartTest : public ::testing::Test {
protected:
    // Matches where the code under test puts the entry only because `env_` sets XDG_CONFIG_HOME to
    // the same folder.
    std::filesystem::path entry(const std::string& id) const {
        return dir_.path() / "autostart" / (id + ".desktop");
    }
    void write(const std::string& id, const std::string& text) const {
        std::filesystem::create_directories(entry(id).parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // complete on disk before the next call reads it.
        std::ofstream(entry(id)) << text;
    }
    // A file that cannot be opened reads as "", so a missing file shows up as a failed comparison
    // and not as an exception.
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // A program at `program` that writes `marker` and its arguments into `ran` when started.
    void writeProgram(const std::filesystem::path& program, const std::string& marker) const {
        std::filesystem::create_directories(program.parent_path());
        // printf repeats its format for each argument, so the marker and every argument get a line
        // of their own. The output goes to a ".part" file that is then renamed within the same
        // folder: whoever sees `ran.txt` exist sees it whole, which the polling loop below relies
        // on.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' '" << marker << "' \"$@\" > '" << ran().string()
                               << ".part' && mv '" << ran().string() << ".part' '" << ran().string() << "'\n";
        // The stream creates the file without execute permission, and the script could not be
        // started without it.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    std::filesystem::path ran() const { return dir_.path() / "ran.txt"; }

    // Must stay declared before `env_`, whose initialiser calls `dir_.path()`. Members are
    // destroyed in reverse, so the variables are also put back before the folder object goes.
    support::TempDir dir_;
    // XDG_CONFIG_DIRS names a folder that the tests never create, which keeps the machine's own
    // system-wide autostart entries out of what is read.
    support::ScopedEnv env_{{"XDG_CONFIG_HOME", dir_.path().string()},
                            {"XDG_DATA_HOME", (dir_.path() / "data").string()},
                            {"XDG_CONFIG_DIRS", (dir_.path() / "system").string()}};
};

// systemd's autostart generator run on the test's autostart folder: the command of the unit it
// makes of the entry `id`, decoded as systemd reads ExecStart (prefix characters, quotes, C escapes,
// then "%%" as "%"); empty when it makes no unit.
std::vector<std::string> generatedCommand(const std::filesystem::path& scratch, const std::string& id) {
    const auto units = scratch / "units";
    // Units of an earlier call go first; otherwise, when the generator makes none this time, the
    // old unit of the same id would be read as the new result.
    std::filesystem::remove_all(units);
    std::filesystem::create_directories(units);
    // A generator takes three output folders, for normal, early and late priority; giving the same
    // one three times means the unit is found wherever it was meant to go. The single quotes hold
    // as long as the scratch path has no apostrophe.
    const auto command = "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator '" +
                         units.string() + "' '" + units.string() + "' '" + units.string() + "' 2>/dev/null";
    // Also taken when the generator is not installed, as the shell then returns a nonzero status;
    // the caller sees an empty command.
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream unit(units / ("app-" + id + "@autostart.service"));
    std::string line;
    // Ends at the first ExecStart line or at the end of the file. A unit that does not exist ends
    // it at once with `line` empty, which the check below turns into an empty result.
    while (std::getline(unit, line) && !line.starts_with("ExecStart=")) {
    }
    if (!line.starts_with("ExecStart=")) return {};

    std::vector<std::string> words;
    // The search starts at index 10, just past "ExecStart=". When nothing but prefix characters
    // follows, it gives npos and the loop below yields no words.
    std::size_t at = line.find_first_not_of("@-:+!|", std::string_view("ExecStart=").size());
    while (at != std::string::npos && at < line.size()) {
        std::string word;
        // Zero outside quotes, otherwise the character that opened them. The other kind of quote
        // inside is then plain text, and a blank does not end the word.
        char quote = 0;
        for (; at < line.size(); ++at) {
            char c = line[at];
            if (!quote && c == ' ') break;
            // Has to come before the test for an opening quote, or the closing one would be taken
            // as the start of another quoted part.
            if (c == quote) {
                quote = 0;
                continue;
            }
            if (!quote && (c == '"' || c == '\'')) {
                quote = c;
                continue;
            }
            // Escapes are decoded inside both kinds of quotes as well as outside. A character with
            // no case of its own below stands for itself, so an escaped backslash or quote loses
            // just its backslash.
            if (c == '\\' && at + 1 < line.size()) {
                c = line[++at];
                // Reads `count` digits from `at` and leaves `at` on the last of them, because the
                // loop's own increment steps past it. For `\x2f`, `at` is moved from "x" to "2",
                // "2f" gives 47, which is "/", and `at` ends on "f". An octal escape such as
                // `\057` already stands on its first digit, so it needs no extra step.
                const auto digits = [&](int count, int base) {
                    const auto value =
                        std::stoi(line.substr(at, static_cast<std::size_t>(count)), nullptr, base);
                    at += static_cast<std::size_t>(count) - 1;
                    return static_cast<char>(value);
                };
                if (c == 'n')
                    c = '\n';
                else if (c == 't')
                    c = '\t';
                else if (c == 'r')
                    c = '\r';
                else if (c == 's')
                    c = ' ';
                else if (c == 'x')
                    ++at, c = digits(2, 16);
                else if (c >= '0' && c <= '7')
                    c = digits(3, 8);
            }
            word += c;
        }
        // Searching on from `percent + 1` keeps the "%" just produced from pairing with the next
        // one: "%%%%" becomes "%%" and not "%". This runs after the escapes are decoded, on the
        // finished word.
        for (auto percent = word.find("%%"); percent != std::string::npos;
             percent = word.find("%%", percent + 1))
            word.erase(percent, 1);
        words.push_back(word);
        // Skips a run of blanks; at the end of the line it gives npos, which ends the outer loop.
        at = line.find_first_not_of(' ', at);
    }
    return words;
}

// Follows one entry from absent to on to off. The program under /opt is never created here, so
// turning the entry on does not depend on it being there.
TEST_F(AutostartTest, EnableWritesAnEntryThatReadsBackAndDisableRemovesIt) {
    EXPECT_FALSE(Autostart::isOn("com.quellmark.kestrin.porvalis"));
    Autostart::enable("com.quellmark.kestrin.porvalis", "Porvalis",
                      "/opt/Porvalis.app/Contents/MacOS/Porvalis");
    const auto file = entry("com.quellmark.kestrin.porvalis");
    const auto link = dir_.path() / "data" / "com.quellmark.kestrin.porvalis" / "login" / "Porvalis";
    // The command names the link in the data folder, not the program, so the program's own path
    // never has to be quoted in the entry. The link keeps the program's file name.
    EXPECT_EQ(read(file), "[Desktop Entry]\nType=Application\nName=Porvalis\nExec=\"" + link.string() +
                              "\" --launched-at-login\nX-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(std::filesystem::read_symlink(link), "/opt/Porvalis.app/Contents/MacOS/Porvalis");
    EXPECT_TRUE(Autostart::isOn("com.quellmark.kestrin.porvalis"));

    Autostart::disable("com.quellmark.kestrin.porvalis");
    EXPECT_FALSE(std::filesystem::exists(file));
    // `is_symlink` looks at the link itself. `exists` would follow it and also be false for a
    // leftover link whose target is missing.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(Autostart::isOn("com.quellmark.kestrin.porvalis"));
    EXPECT_NO_THROW(Autostart::disable("com.quellmark.kestrin.porvalis")) << "already off";
}

// The value is first unescaped as a desktop-entry string (each "\\" is one backslash), then split
// as quoted arguments; the expectations are written as they stand in the file.
TEST_F(AutostartTest, ExecKeepsThePathOneLiteralArgument) {
    // For the path `/a"b` the file holds two backslashes before the quote: the string step leaves
    // one, and the argument step takes that as an escaped quote. A single backslash in the path
    // needs four in the file for the same reason. A path with "%" is passed to sh as an argument,
    // with the sign doubled; the script `exec "$0" "$@"` then replaces the shell with that program
    // and hands on whatever arguments follow.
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

// Started as the desktops start it: GLib (gio, as GNOME's session does) and systemd's autostart
// generator (GNOME's and KDE's sessions under systemd), which unescapes backslashes once more than
// GLib. Neither may start anything but the program, with the login argument, whatever its folder
// holds; the data folder holding the link has characters both take as they stand.
TEST_F(AutostartTest, BothDesktopsStartTheProgramWithTheLoginArgument) {
    const support::ScopedEnv data{{"XDG_DATA_HOME", (dir_.path() / "Data home é+,@").string()}};
    // Each name holds something that one of the readers, or a shell, could take as syntax: quotes,
    // expansions, backslashes, control characters, "%" codes, and at the end bytes that are not
    // valid UTF-8.
    const std::string folders[] = {"a=b",
                                   "two words",
                                   "quote\"d",
                                   "single'quote",
                                   "back`tick`",
                                   "$HOME",
                                   "$(touch made)",
                                   "back\\slash",
                                   "trailing\\",
                                   "tab\there",
                                   "new\nline",
                                   "a\\x2f..\\x2fdecoy",
                                   "p%",
                                   "100%sure",
                                   "a%%b",
                                   "pct%f",
                                   "%$HOME \"`x`\"\\",
                                   "not\xff\xfeutf8"};
    // Where "a\x2f..\x2fdecoy" leads when read as "a/../decoy".
    std::filesystem::create_directories(dir_.path() / "apps" / "a");
    // "a/.." resolves only if the folder "a" exists, hence the one made above. Should the path be
    // misread that way, this program runs and its marker gives it away.
    writeProgram(dir_.path() / "apps" / "decoy" / "Porvalis", "decoy");
    for (std::size_t i = 0; i < std::size(folders); ++i) {
        SCOPED_TRACE(folders[i]);
        const auto program = dir_.path() / "apps" / folders[i] / "Porvalis";
        // The number differs in each round, so output of an earlier program cannot pass for this
        // one's.
        const auto marker = "program " + std::to_string(i);
        writeProgram(program, marker);
        // The id stays the same, so every round after the first also checks that an entry and link
        // already in place are replaced.
        Autostart::enable("app", "App", program);

        const auto command = generatedCommand(dir_.path(), "app");
        // Has to be fatal, since the lines below index both words.
        ASSERT_EQ(command.size(), 2u) << "systemd's generator made no unit, or split the path";
        std::error_code error;
        // `equivalent` follows links, so the link in the command and the program count as the same
        // file. The overload with an error code gives false instead of throwing when the path
        // leads nowhere.
        EXPECT_TRUE(std::filesystem::equivalent(command[0], program, error)) << command[0];
        EXPECT_EQ(command[1], Autostart::launchedAtLogin);

        // The loop below takes the mere existence of this file as the sign that the program has
        // run, so the one from the previous round must be gone before the launch.
        std::filesystem::remove(ran());
        ASSERT_EQ(std::system(("gio launch '" + entry("app").string() + "'").c_str()), 0);
        // gio returns once the program is started; its output comes when it has run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // When the deadline passes, `ran.txt` is still missing and reads as "", so the comparison
        // below fails and the test does not hang.
        while (!std::filesystem::exists(ran()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Exactly two lines: an argument too many, or one that was split, would add a line.
        EXPECT_EQ(read(ran()), marker + "\n--launched-at-login\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "made"));
}

// At launch, an entry that is on but does not start this copy is written again, and one that is off
// is left alone. The copies sit where no other user can change them.
TEST_F(AutostartTest, OnlyAnEntryThatStartsThisCopyCountsAndLaunchBringsOneUpToDate) {
    // `dir_` lies in the temporary folder, and `refresh` gives that folder back instead of
    // updating the entry, as the next test shows. Copies that are to be accepted therefore live
    // elsewhere.
    const support::TempDir own(support::ownFolder());
    const auto copy = own.path() / "apps" / "Porvalis.app" / "Contents" / "MacOS" / "Porvalis";
    const auto moved = own.path() / "moved" / "Porvalis.app" / "Contents" / "MacOS" / "Porvalis";
    // Builds an entry whose command names the program directly, without a link. `starts` does not
    // count that form, even when the path is that of the running copy.
    const auto earlier = [](const std::filesystem::path& program) {
        return "[Desktop Entry]\nType=Application\nName=Porvalis\nExec=" + Autostart::execValue(program) +
               " --launched-at-login\nX-GNOME-Autostart-enabled=true\n";
    };
    // `startsBefore` and `startsAfter` are what `starts` gives on either side of the `refresh`
    // call. The `setUp` functions capture by reference and run only in the loop, after the reset
    // there.
    const struct {
        const char* name;
        std::function<void()> setUp;
        bool startsBefore;
        bool startsAfter;
    } cases[] = {
        {"written today", [&] { Autostart::enable("app", "Porvalis", copy); }, true, true},
        {"earlier form", [&] { write("app", earlier(copy)); }, false, true},
        {"earlier form in a % folder", [&] { write("app", earlier(dir_.path() / "100%" / "Porvalis")); },
         false, true},
        {"link to a copy that has moved",
         [&] {
             Autostart::enable("app", "Porvalis", moved);
             std::filesystem::remove_all(own.path() / "moved");
         },
         false, true},
        {"link to another file",
         [&] {
             Autostart::enable("app", "Porvalis", copy);
             // The link must be removed first: opening it for writing would follow it and
             // overwrite the copy itself. The stream then leaves an ordinary file where the link
             // was.
             std::filesystem::remove(Autostart::link("app", copy));
             std::ofstream(Autostart::link("app", copy)) << "#!/bin/sh\n";
         },
         false, true},
        {"switched off", [&] { write("app", earlier(copy) + "Hidden=true\n"); }, false, false},
        {"absent", [] {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Program, entry and data folder are set back for each case, so a link left by the
        // previous one cannot make `starts` true.
        writeProgram(copy, "copy");
        std::filesystem::remove(entry("app"));
        std::filesystem::remove_all(dir_.path() / "data");
        c.setUp();
        EXPECT_EQ(Autostart::starts("app", copy), c.startsBefore);
        // A missing entry counts as empty text, so one comparison serves both the switched-off
        // case and the absent one.
        const auto before = std::filesystem::exists(entry("app")) ? read(entry("app")) : "";

        // An empty result means that no path others can change was found; it does not say that the
        // entry was rewritten, as the switched-off and absent cases give it too.
        EXPECT_EQ(Autostart::refresh("app", "Porvalis", copy), std::nullopt);
        EXPECT_EQ(Autostart::starts("app", copy), c.startsAfter);
        if (!c.startsAfter) {
            EXPECT_EQ(std::filesystem::exists(entry("app")) ? read(entry("app")) : "", before);
        }
    }
}

// A launch from a copy that another user could change never re-points the entry: once that copy is
// gone, the other user could put in its place what runs at the next login.
TEST_F(AutostartTest, ALaunchFromACopyOthersCanChangeLeavesTheEntry) {
    const support::TempDir own(support::ownFolder());
    const auto installed = own.path() / "Porvalis.app" / "Contents" / "MacOS" / "Porvalis";
    const auto shared = own.path() / "shared";
    // This file is not on the path that leads to the program, so checking only the program and its
    // parent folders would miss it.
    const auto touchedKey = own.path() / "Touched" / "Porvalis.app" / "Contents" / "Resources" / "key.pem";
    std::filesystem::create_directories(touchedKey.parent_path());
    std::ofstream(touchedKey) << "key\n";
    // `add` keeps the permissions the file already has; without it the mode would become write for
    // others and nothing else.
    std::filesystem::permissions(touchedKey, std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    // `changeable` is the exact path `refresh` has to return: the folder or file that others can
    // write to, not the copy that was launched.
    const struct {
        const char* name;
        std::filesystem::path copy;
        std::filesystem::path changeable;
    } cases[] = {
        {"in the temporary folder", dir_.path() / "Porvalis.app" / "Contents" / "MacOS" / "Porvalis",
         std::filesystem::temp_directory_path()},
        {"in a folder everyone writes to", shared / "Porvalis.app" / "Contents" / "MacOS" / "Porvalis",
         shared},
        {"with a file deep in its bundle everyone writes to",
         own.path() / "Touched" / "Porvalis.app" / "Contents" / "MacOS" / "Porvalis", touchedKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeProgram(installed, "installed");
        writeProgram(c.copy, "copy");
        // Only the second case creates this folder through its copy, and setting permissions on a
        // missing path throws.
        std::filesystem::create_directories(shared);
        std::filesystem::permissions(shared, std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::add);
        Autostart::enable("app", "Porvalis", installed);
        const auto before = read(entry("app"));

        EXPECT_EQ(Autostart::refresh("app", "Porvalis", c.copy), c.changeable);
        EXPECT_EQ(read(entry("app")), before);
        EXPECT_TRUE(Autostart::starts("app", installed));
        // The entry names the link, while `startedProgram` gives the resolved file, so the
        // expected path is made canonical too.
        EXPECT_EQ(Autostart::startedProgram("app"), std::filesystem::canonical(installed));
    }
}

// With a data folder whose path the new form refuses, an entry of an earlier form is never
// rewritten and keeps starting what it started, and turning it off still removes it.
TEST_F(AutostartTest, AnEarlierEntryKeepsStartingWhereTheDataFolderIsRefused) {
    const support::TempDir own(support::ownFolder());
    const support::ScopedEnv data{{"XDG_DATA_HOME", (dir_.path() / "o'neil").string()}};
    const auto copy = own.path() / "Porvalis.app" / "Contents" / "MacOS" / "Porvalis";
    writeProgram(copy, "copy");
    const auto earlier =
        "[Desktop Entry]\nType=Application\nName=Porvalis\nExec=" + Autostart::execValue(copy) +
        " --launched-at-login\nX-GNOME-Autostart-enabled=true\n";
    // Written by hand because `enable` refuses a data folder with an apostrophe in its path.
    write("app", earlier);
    EXPECT_FALSE(Autostart::linkReadsAlike("app", copy));

    // Here `refresh` throws, unlike the case of a changeable copy, where it returns the path;
    // callers have to handle both. The entry must be unchanged after either.
    EXPECT_THROW(Autostart::refresh("app", "Porvalis", copy), std::system_error);
    EXPECT_EQ(read(entry("app")), earlier);
    EXPECT_EQ(Autostart::startedProgram("app"), std::filesystem::canonical(copy));

    // Turning off needs no usable data folder, so a user can still get rid of an entry that can no
    // longer be rewritten.
    Autostart::disable("app");
    EXPECT_FALSE(std::filesystem::exists(entry("app")));
    EXPECT_EQ(Autostart::startedProgram("app"), std::nullopt);
}

// What an entry would start, whatever its form: the program its command names, as GLib reads it.
TEST_F(AutostartTest, StartedProgramIsWhatTheEntryWouldStart) {
    // With only this folder on PATH, a bare name can resolve to nothing but the script made below.
    // `env` is not found there either, yet the cases that begin with it still expect the program
    // that comes after the assignment.
    const support::ScopedEnv path{{"PATH", (dir_.path() / "bin").string()}};
    const auto program = dir_.path() / "apps" / "Porvalis";
    const auto spaced = dir_.path() / "my apps" / "Porvalis";
    const auto percent = dir_.path() / "100%" / "Porvalis";
    const auto onPath = dir_.path() / "bin" / "porvalis";
    for (const auto& made : {program, spaced, percent, onPath}) writeProgram(made, "program");
    std::filesystem::create_directories(dir_.path() / "plain");
    // Created without execute permission, so the path exists but cannot be started.
    std::ofstream(dir_.path() / "plain" / "Porvalis") << "not a program\n";
    const auto entryOf = [](const std::string& exec) { return "[Desktop Entry]\nExec=" + exec + "\n"; };
    // `started` is the program behind any wrapper: for a "%" path it is the last word, not
    // /bin/sh. In "an escaped blank" the file holds two backslashes, the string step leaves one,
    // and backslash and blank then read as a blank inside the word, giving "my apps/Porvalis".
    // "apps/Porvalis" has a slash, so it is not looked up on PATH and gives nothing.
    const struct {
        const char* name;
        std::function<void()> setUp;
        std::optional<std::filesystem::path> started;
    } cases[] = {
        {"written today", [&] { Autostart::enable("app", "Porvalis", program); }, program},
        {"written today, the copy gone",
         [&] { Autostart::enable("app", "Porvalis", dir_.path() / "gone" / "Porvalis"); }, std::nullopt},
        {"earlier form",
         [&] { write("app", entryOf(Autostart::execValue(spaced) + " --launched-at-login")); }, spaced},
        {"earlier form through sh", [&] { write("app", entryOf(Autostart::execValue(percent))); }, percent},
        {"earlier form through env",
         [&] { write("app", entryOf("env KESTRIN_LAUNCHED_AT_LOGIN=1 " + Autostart::execValue(spaced))); },
         spaced},
        {"earlier form through env and sh",
         [&] { write("app", entryOf("env KESTRIN_LAUNCHED_AT_LOGIN=1 " + Autostart::execValue(percent))); },
         percent},
        {"single quotes", [&] { write("app", entryOf("'" + spaced.string() + "' -x")); }, spaced},
        {"an escaped blank",
         [&] { write("app", entryOf((dir_.path() / "my").string() + R"(\\ apps/Porvalis)")); }, spaced},
        {"a bare name on PATH", [&] { write("app", entryOf("porvalis --launched-at-login")); }, onPath},
        {"a bare name nowhere", [&] { write("app", entryOf("velvik")); }, std::nullopt},
        {"a relative path", [&] { write("app", entryOf("apps/Porvalis")); }, std::nullopt},
        {"not executable", [&] { write("app", entryOf((dir_.path() / "plain" / "Porvalis").string())); },
         std::nullopt},
        {"no command", [&] { write("app", "[Desktop Entry]\nType=Application\n"); }, std::nullopt},
        {"hidden", [&] { write("app", entryOf(program.string()) + "Hidden=true\n"); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(entry("app"));
        c.setUp();
        EXPECT_EQ(Autostart::startedProgram("app"), c.started);
    }
}

// A data folder whose path the desktops would read differently cannot hold the link: turning the
// entry on fails before anything is written.
TEST_F(AutostartTest, ADataFolderThatDesktopsReadDifferentlyIsRefused) {
    // The first "nonchar" case and "last before" differ by one in their final byte, 90 against 8f,
    // and so pin down where refusal begins. The accepted "é" shows that text beyond ASCII is not
    // refused as such.
    const struct {
        const char* folder;
        bool refused;
    } cases[] = {
        {"plain", false},
        {"two words é", false},
        {"100%", true},
        {"back\\slash", true},
        {"quote\"d", true},
        {"new\nline", true},
        {"not\xffutf8", true},
        {"c1 \xc2\x85", true},
        {"overlong \xc0\xaf", true},
        {"apostrophe o'neil", true},
        {"nonchar \xef\xb7\x90", true},
        {"nonchar \xef\xbf\xbe", true},
        {"nonchar \xf4\x8f\xbf\xbf", true},
        {"last before \xef\xb7\x8f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const support::ScopedEnv data{{"XDG_DATA_HOME", (dir_.path() / c.folder).string()}};
        // An accepted folder leaves an entry behind, which would fail the absence check of the
        // refused one after it.
        std::filesystem::remove(entry("app"));
        if (c.refused) {
            EXPECT_THROW(Autostart::enable("app", "App", "/opt/App"), std::system_error);
            EXPECT_FALSE(std::filesystem::exists(entry("app")));
            // Checks that the refusal comes before the data folder is created, not just before the
            // link is.
            EXPECT_FALSE(std::filesystem::exists(dir_.path() / c.folder));
        } else {
            EXPECT_NO_THROW(Autostart::enable("app", "App", "/opt/App"));
            EXPECT_TRUE(Autostart::isOn("app"));
        }
    }
}

// An entry file counts as on unless its main group says otherwise, so even an empty file is on.
// `isOn` does not ask for a command: it tells how the switch stands, while `startedProgram` tells
// whether something would run.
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

// The id becomes the entry's file name and a folder name under the data folder, so an empty one,
// one with a leading dot or one with a slash is refused, by `disable` as well as `enable`. The
// fixture is new for each test and creates no `autostart` folder, so its absence at the end shows
// that the ids were refused before anything was made.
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
    // The file has to go before `create_directories` below can make a real folder of that name.
    std::filesystem::remove(dir_.path() / "autostart");

    // A folder that is not empty can be neither removed by a plain remove nor replaced by a file,
    // which holds for root as well.
    std::filesystem::create_directories(entry("app") / "inside");
    EXPECT_THROW(Autostart::disable("app"), std::system_error);
    EXPECT_THROW(Autostart::enable("app", "App", "/x"), std::system_error);
    // `disable` must not delete recursively: what stands in the entry's place is still there after
    // both failures.
    EXPECT_TRUE(std::filesystem::is_directory(entry("app") / "inside"));
}

}  // namespace
