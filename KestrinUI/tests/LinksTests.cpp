#include "KestrinUI/System/Links.h"

#include <gtest/gtest.h>

#include "KestrinUI/tests/QtPrinters.h"

namespace {

namespace Links = kestrin::ui::Links;

kestrin::OwnerConfig config(std::map<std::string, std::string> info) {
    kestrin::OwnerConfig config{platform::PropertyList::Dictionary{}};
    config.info = std::move(info);
    return config;
}

TEST(Links, SupportMailNeedsARealAddress) {
    EXPECT_EQ(Links::supportMail(config({{"CFBundleDisplayName", "Porvalis"}})), std::nullopt);
    EXPECT_EQ(Links::supportMail(config({{"KSSupportEmail", "PLACEHOLDER@example.org"}})), std::nullopt);
    EXPECT_EQ(Links::supportMail(config({{"KSSupportEmail", ""}})), std::nullopt);

    const auto link = Links::supportMail(
        config({{"KSSupportEmail", "help@quellmark.example"}, {"CFBundleDisplayName", "Porvalis & Co"}}));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->toString(QUrl::FullyEncoded),
              "mailto:help@quellmark.example?subject=Porvalis%20%26%20Co%20support");
}

// The site link is only what the live opener takes as a web page.
TEST(Links, SiteOnlyAsAWebPage) {
    const struct {
        const char* site;
        std::optional<QUrl> expected;
    } cases[] = {
        {"https://quellmark.example/", QUrl("https://quellmark.example/")},
        {"https://quellmark.example@evil.example/", std::nullopt},
        {"ftp://quellmark.example/", std::nullopt},
        {"mailto:help@quellmark.example", std::nullopt},
        {"PLACEHOLDER", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_EQ(Links::site(config({{"KSSiteURL", c.site}})), c.expected);
    }
    EXPECT_EQ(Links::site(config({})), std::nullopt);
}

TEST(Links, PanesKeepTheirAddressesAndMapToTheDesktopsSettings) {
    EXPECT_EQ(Links::accessibility().toString(),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    EXPECT_EQ(Links::fullDiskAccess().toString(),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
    EXPECT_EQ(Links::notifications("com.quellmark.kestrin.porvalis")->toString(),
              "x-apple.systempreferences:com.apple.Notifications-Settings.extension?id=com.quellmark.kestrin."
              "porvalis");
    EXPECT_EQ(Links::notifications("not an id"), std::nullopt);

    const struct {
        const char* name;
        QUrl pane;
        const char* desktop;
        std::optional<QStringList> command;
    } cases[] = {
        {"GNOME camera", Links::camera(), "GNOME", QStringList{"gnome-control-center", "camera"}},
        {"Ubuntu's GNOME", Links::microphone(), "ubuntu:GNOME",
         QStringList{"gnome-control-center", "microphone"}},
        {"KDE accessibility", Links::accessibility(), "KDE", QStringList{"systemsettings", "kcm_access"}},
        {"KDE without a module", Links::photos(), "KDE", QStringList{"systemsettings"}},
        {"KDE notifications", *Links::notifications("a.b"), "KDE",
         QStringList{"systemsettings", "kcm_notifications"}},
        {"another desktop", Links::camera(), "XFCE", std::nullopt},
        {"no desktop", Links::camera(), "", std::nullopt},
        {"unknown privacy area", QUrl("x-apple.systempreferences:com.apple.preference.security?Privacy_X"),
         "GNOME", std::nullopt},
        {"another pane", QUrl("x-apple.systempreferences:com.apple.preference.general"), "GNOME",
         std::nullopt},
        {"not a pane", QUrl("https://example.org"), "GNOME", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Links::settingsCommand(c.pane, c.desktop), c.command);
    }
}

TEST(Links, OpenHandsOnlyAPresentURLToTheCalls) {
    QList<QUrl> opened;
    kestrin::ui::MacCalls calls;
    calls.open = [&](const QUrl& url) { opened << url; };
    Links::open(std::nullopt, calls);
    EXPECT_TRUE(opened.isEmpty());
    Links::open(Links::camera(), calls);
    EXPECT_EQ(opened, QList<QUrl>{Links::camera()});
}

}  // namespace
