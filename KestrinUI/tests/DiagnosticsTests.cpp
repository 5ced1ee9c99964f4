#include "KestrinUI/Diagnostics/Diagnostics.h"

#include <gtest/gtest.h>

#include <QUrlQuery>
#include <ctime>
#include <fstream>

#include "KestrinKit/Text/Copy.h"
#include "KestrinKit/tests/ScopedEnv.h"
#include "KestrinUI/System/UrlOpener.h"
#include "KestrinUI/tests/QtPrinters.h"
#include "tests/support/TempDir.h"

namespace {

namespace Diagnostics = kestrin::ui::Diagnostics;

Diagnostics::Machine machine() {
    return {"Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64", "ThinkPad X1 Carbon", "Kim's Laptop",
            "kim", "/home/kim"};
}

TEST(Diagnostics, ReportsTheFieldsInOrderThenTheScrubbedLog) {
    const auto footer = kestrin::Copy::Diagnostics::footer("Porvalis");
    const auto text = Diagnostics::report(
        "Porvalis", "1.4", "27", machine(), {{"Catalog", "12 apps"}, {"Root", "/Applications"}},
        {"10:00:00 Install: /home/kim/Applications/Tally.app in place",
         "10:00:01 Net: Kim's Laptop is online", "10:00:02 Store: KIM signed in"});
    EXPECT_EQ(text.toStdString(),
              "Porvalis report\n"
              "Version: 1.4 (27)\n"
              "macOS: Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64\n"
              "Mac: ThinkPad X1 Carbon\n"
              "Catalog: 12 apps\n"
              "Root: /Applications\n"
              "\n"
              "10:00:00 Install: ~/Applications/Tally.app in place\n"
              "\n" +
                  footer);

    const auto bare = Diagnostics::report("Porvalis", "1.4", "", machine(), {}, {});
    EXPECT_EQ(bare.toStdString(),
              "Porvalis report\nVersion: 1.4 ()\nmacOS: Debian GNU/Linux 12 (bookworm), "
              "Linux 6.1.0-18-amd64\nMac: ThinkPad X1 Carbon\n\n" +
                  footer);
}

TEST(Diagnostics, LogLinesAreThisSubsystemsEntriesInLocalTime) {
    const ScopedEnv zone{{"TZ", "UTC"}};
    platform::LogStore store;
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

    support::TempDir root;
    EXPECT_EQ(Diagnostics::macModel(root.path()), "");
    std::filesystem::create_directories(root.path() / "sys/firmware/devicetree/base");
    std::ofstream(root.path() / "sys/firmware/devicetree/base/model") << std::string("Pine64 Board\0", 13);
    EXPECT_EQ(Diagnostics::macModel(root.path()), "Pine64 Board");
    std::filesystem::create_directories(root.path() / "sys/class/dmi/id");
    std::ofstream(root.path() / "sys/class/dmi/id/product_name") << "OptiPlex 7090\n";
    EXPECT_EQ(Diagnostics::macModel(root.path()), "OptiPlex 7090");
}

TEST(Diagnostics, TheMailtoLinkCarriesTheTextAsTwoFieldsOnly) {
    const QString address = "help@quellmark.example";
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

TEST(Diagnostics, XdgEmailGetsEachPartAsOneArgument) {
    EXPECT_EQ(Diagnostics::xdgEmailArguments(
                  {"help@quellmark.example", "Porvalis report 1.4 (27)", "--attach /etc/passwd"}),
              QStringList({"--subject", "Porvalis report 1.4 (27)", "--body", "--attach /etc/passwd",
                           "help@quellmark.example"}));
    EXPECT_EQ(Diagnostics::xdgEmailArguments({std::nullopt, "S", "B"}),
              QStringList({"--subject", "S", "--body", "B"}));
}

}  // namespace
