/*
 * Checks a support report from the sources of its text to the mail that carries it. A machine
 * description is read from files under a given root and log lines are picked from a store by
 * subsystem; both go into the report, which leaves out what would name the user. The finished text
 * then travels as a mailto link or as xdg-email arguments. The files and log entries come from
 * temporary folders and a local store, not from the computer running the tests.
 */
#include "KestrinUI/Diagnostics/Diagnostics.h"

#include <gtest/gtest.h>

#include <QUrlQuery>
#include <ctime>
#include <fstream>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/System/UrlOpener.h"
#include "KestrinUI/tests/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace Diagnostics = kestrin::ui::Diagnostics;

Diagnostics::Machine machine() {
    return {"Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64", "ThinkPad X1 Carbon", "Kim's Laptop",
            "kim", "/home/kim"};
}

// One of the three log lines survives. The home path has to become ~ before the user name is
// looked for, or the first line would be dropped for containing kim. The second line goes whole
// because of the host name, and the third shows that case is ignored, since KIM counts as kim.
TEST(Diagnostics, ReportsTheFieldsInOrderThenTheScrubbedLog) {
    const auto footer = kestrin::Copy::Diagnostics::footer("Porvalis");
    const auto text = Diagnostics::report(
        "Porvalis", "1.4", "27", machine(), {{"Catalog", "12 apps"}, {"Root", "/Applications"}},
        {"10:00:00 Install: /home/kim/Applications/Tally.app in place",
         "10:00:01 Net: Kim's Laptop is online", "10:00:02 Store: KIM signed in"});
    EXPECT_EQ(text.toStdString(),
              "Porvalis report\n"
              "Version: 1.4 (27)\n"
              "System: Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64\n"
              "Computer: ThinkPad X1 Carbon\n"
              "Catalog: 12 apps\n"
              "Root: /Applications\n"
              "\n"
              "10:00:00 Install: ~/Applications/Tally.app in place\n"
              "\n" +
                  footer);

    // An empty build number still leaves its parentheses, and without log lines there is a single
    // blank line before the footer.
    const auto bare = Diagnostics::report("Porvalis", "1.4", "", machine(), {}, {});
    EXPECT_EQ(bare.toStdString(),
              "Porvalis report\nVersion: 1.4 ()\nSystem: Debian GNU/Linux 12 (bookworm), "
              "Linux 6.1.0-18-amd64\nComputer: ThinkPad X1 Carbon\n\n" +
                  footer);
}

TEST(Diagnostics, LogLinesAreThisSubsystemsEntriesInLocalTime) {
    // The log lines are in local time while the clock lambda uses gmtime_r; with the zone fixed to
    // UTC the two agree wherever the test runs.
    const support::ScopedEnv zone{{"TZ", "UTC"}};
    platform::LogStore store;
    // The expected text is built from the times record returns, so a second passing between the
    // calls cannot break the comparison.
    const auto first = store.record(platform::LogLevel::info, "com.quellmark.kestrin.porvalis", "Installer",
                                    "Tally in place");
    store.record(platform::LogLevel::info, "com.quellmark.other", "Installer", "not ours");
    const auto second =
        store.record(platform::LogLevel::error, "com.quellmark.kestrin.porvalis", "Catalog", "bad row: 3");

    const auto clock = [](std::chrono::system_clock::time_point time) {
        const auto seconds = std::chrono::system_clock::to_time_t(time);
        std::tm parts{};
        ::gmtime_r(&seconds, &parts);
        char text[16];
        std::strftime(text, sizeof text, "%H:%M:%S", &parts);
        return std::string(text);
    };
    EXPECT_EQ(Diagnostics::logLines("com.quellmark.kestrin.porvalis", store),
              (std::vector<std::string>{clock(first) + " Installer: Tally in place",
                                        clock(second) + " Catalog: bad row: 3"}));
    EXPECT_TRUE(Diagnostics::logLines("com.quellmark.none", store).empty());
}

TEST(Diagnostics, TheModelIsTheTextBeforeTheFirstNul) {
    const struct {
        const char* name;
        // An embedded NUL needs the explicit length, since a string made from a bare literal ends
        // at the first NUL: 22 characters of name, the NUL and 4 of junk make 27.
        std::string bytes;
        std::string model;
    } cases[] = {
        {"DMI with its line break", "ThinkPad X1 Carbon\n", "ThinkPad X1 Carbon"},
        {"device tree with its NUL", std::string("Raspberry Pi 4 Model B\0junk", 27),
         "Raspberry Pi 4 Model B"},
        {"NUL first", std::string("\0Model", 6), ""},
        {"empty", "", ""},
        {"invalid UTF-8", "Box \xff", "Box \xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Diagnostics::modelName(c.bytes), c.model);
    }
}

// The computer line names the first source that knows the computer, most precise first.
TEST(Diagnostics, TheComputerLineComesFromTheFirstSourceThatKnowsIt) {
    // These paths have no leading slash: joining an absolute path to the temporary root would
    // discard the root and point at the real system file.
    const std::pair<const char*, std::string> dmi{"sys/class/dmi/id/product_name", "OptiPlex 7090\n"};
    const std::pair<const char*, std::string> tree{"sys/firmware/devicetree/base/model",
                                                   std::string("Pine64 Board\0", 13)};
    const std::pair<const char*, std::string> chassis{"etc/machine-info",
                                                      "PRETTY_HOSTNAME=\"Kim's box\"\nCHASSIS=\"laptop\"\n"};
    const std::pair<const char*, std::string> processor{
        "proc/cpuinfo", "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC 7763\n\n"};
    const struct {
        const char* name;
        // The first four rows take sources away from the front, so the next one has to answer.
        // CHASSISX=vm checks that a key must match whole, not just by its beginning.
        std::vector<std::pair<const char*, std::string>> files;
        std::string computer;
    } cases[] = {
        {"every source", {dmi, tree, chassis, processor}, "OptiPlex 7090"},
        {"no firmware name", {tree, chassis, processor}, "Pine64 Board"},
        {"only the chassis and the processor", {chassis, processor}, "laptop"},
        {"only the processor, as in a container", {processor}, "AMD EPYC 7763"},
        {"a machine-info without a chassis", {{"etc/machine-info", "CHASSISX=vm\n"}}, ""},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir root;
        for (const auto& [path, bytes] : c.files) {
            std::filesystem::create_directories((root.path() / path).parent_path());
            // The temporary stream closes at the end of this statement, so the file is complete
            // before Machine::current reads it.
            std::ofstream(root.path() / path) << bytes;
        }
        const auto text =
            Diagnostics::report("Porvalis", "1.4", "27", Diagnostics::Machine::current(root.path()), {}, {});
        // The line breaks on both sides make this match a whole line, so an unknown computer must
        // still give its line, with nothing after the label.
        EXPECT_TRUE(text.contains(QString::fromStdString("\nComputer: " + c.computer + "\n")))
            << text.toStdString();
    }
}

// The name taken out of the report is read from the files hostnamed reads, in its order, so that
// making the report never waits on the system bus.
TEST(Diagnostics, TheHostNameIsThePrettyOneElseTheStaticOne) {
    const struct {
        const char* name;
        std::string machineInfo;
        // Comment lines, blank lines and surrounding spaces do not count: the second row finds
        // kims-box on its third line.
        std::string hostname;
        std::string expect;
    } cases[] = {
        {"pretty host name", "CHASSIS=laptop\nPRETTY_HOSTNAME=\"Kim's box\"\n", "kims-box\n", "Kim's box"},
        {"no pretty host name", "CHASSIS=laptop\n", "# made by the installer\n\n  kims-box \n", "kims-box"},
        {"no machine-info", "", "kims-box", "kims-box"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir root;
        std::filesystem::create_directories(root.path() / "etc");
        // An empty entry writes no file, so the last row tests a missing machine-info rather than
        // an empty one.
        if (!c.machineInfo.empty()) std::ofstream(root.path() / "etc/machine-info") << c.machineInfo;
        std::ofstream(root.path() / "etc/hostname") << c.hostname;
        EXPECT_EQ(Diagnostics::Machine::current(root.path()).hostName, c.expect);
    }
}

TEST(Diagnostics, TheMailtoLinkCarriesTheTextAsTwoFieldsOnly) {
    const QString address = "help@quellmark.example";
    // Left unescaped, & would start another field, # would begin a fragment and %41 would decode
    // to A. The second text would then add a cc item and give three query items where two are
    // expected.
    const QString texts[] = {
        "plain words",
        "a&cc=someone@elsewhere.example",
        "x=1&to=someone@elsewhere.example",
        "#fragment and %41 and 1+1",
        "line one\nline two ~/Library",
        "ünïcödé",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const auto link = Diagnostics::mailtoURL({address, "Porvalis report 1.4 (27) & more", text});
        ASSERT_TRUE(link.isValid());
        EXPECT_EQ(link.path(), address);
        EXPECT_TRUE(link.fragment().isNull());
        const QUrlQuery query(link);
        ASSERT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
        EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Porvalis report 1.4 (27) & more");
        EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), text);
        EXPECT_EQ(kestrin::ui::UrlOpener::kind(link, address), kestrin::ui::UrlOpener::Kind::supportMail);
    }

    const auto unaddressed = Diagnostics::mailtoURL({std::nullopt, "S", "B"});
    EXPECT_EQ(unaddressed.toString(QUrl::FullyEncoded).toStdString(), "mailto:?subject=S&body=B");
}

// The address comes last, after both options. A body that begins with dashes stays one list
// element behind --body, and without an address the list ends there instead of holding an empty
// string.
TEST(Diagnostics, XdgEmailGetsEachPartAsOneArgument) {
    EXPECT_EQ(Diagnostics::xdgEmailArguments(
                  {"help@quellmark.example", "Porvalis report 1.4 (27)", "--attach /etc/passwd"}),
              QStringList({"--subject", "Porvalis report 1.4 (27)", "--body", "--attach /etc/passwd",
                           "help@quellmark.example"}));
    EXPECT_EQ(Diagnostics::xdgEmailArguments({std::nullopt, "S", "B"}),
              QStringList({"--subject", "S", "--body", "B"}));
}

}  // namespace
