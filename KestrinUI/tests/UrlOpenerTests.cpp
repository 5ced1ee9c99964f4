#include "KestrinUI/System/UrlOpener.h"

#include <gtest/gtest.h>

#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::ui::UrlOpener;

// What the opener did with one URL: the link it handed to the desktop, or the program it ran.
struct Outcome {
    QList<QUrl> browsed;
    QList<QStringList> ran;
    bool opened = false;
};

// `programs` says whether the desktop's handler and the settings program take what they are given.
Outcome openOne(const QUrl& url, const QString& desktop = "GNOME", bool programs = true) {
    Outcome outcome;
    const UrlOpener opener{QStringLiteral("help@quellmark.example"), desktop,
                           [&](const QUrl& u, std::function<void(bool)> done) {
                               outcome.browsed << u;
                               done(programs);
                           },
                           [&](const QString& program, const QStringList& arguments) {
                               outcome.ran << (QStringList{program} + arguments);
                               return programs;
                           }};
    opener.open(url, [&](bool opened) { outcome.opened = opened; });
    return outcome;
}

TEST(UrlOpener, OpensOnlyWebLinksTheSupportMailAndSettingsPanes) {
    const struct {
        const char* name;
        const char* url;
        bool browsed;
    } cases[] = {
        {"https", "https://quellmark.example/apps?x=1", true},
        {"https upper case", "HTTPS://quellmark.example/", true},
        {"support mail with subject", "mailto:help@quellmark.example?subject=Porvalis%20support", true},
        {"support mail in another case", "mailto:Help@Quellmark.example", true},
        {"http", "http://quellmark.example/", false},
        {"https without host", "https:///etc/passwd", false},
        {"https with a user and password", "https://user:secret@evil.example/", false},
        {"https with a look-alike user", "https://quellmark.example@evil.example/", false},
        {"https with an empty user", "https://@evil.example/", false},
        {"file", "file:///etc/passwd", false},
        {"custom scheme", "porvalis-x://run?cmd=rm", false},
        {"javascript", "javascript:alert(1)", false},
        {"mail to another address", "mailto:someone@elsewhere.example", false},
        {"support mail copied to another", "mailto:help@quellmark.example?cc=someone@elsewhere.example",
         false},
        {"support mail with a second recipient", "mailto:help@quellmark.example?to=someone@elsewhere.example",
         false},
        {"support mail hidden copy", "mailto:help@quellmark.example?BCC=someone@elsewhere.example", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = openOne(QUrl(c.url));
        EXPECT_EQ(outcome.browsed.size(), c.browsed ? 1 : 0);
        EXPECT_TRUE(outcome.ran.isEmpty());
        EXPECT_EQ(outcome.opened, c.browsed) << "a refused link is reported as not opened";
    }
}

// The window tells the user when nothing opened what they asked for: the opener must say so.
TEST(UrlOpener, ReportsWhetherAProgramTookTheLink) {
    const auto pane = QUrl("x-apple.systempreferences:com.apple.preference.security?Privacy_Camera");
    const struct {
        const char* name;
        QUrl url;
        QString desktop;
        bool programs;
        bool opened;
    } cases[] = {
        {"web link taken", QUrl("https://quellmark.example/"), "GNOME", true, true},
        {"web link no handler took", QUrl("https://quellmark.example/"), "GNOME", false, false},
        {"support mail no handler took", QUrl("mailto:help@quellmark.example"), "GNOME", false, false},
        {"settings program started", pane, "GNOME", true, true},
        {"settings program missing", pane, "GNOME", false, false},
        {"no settings program for the desktop", pane, "XFCE", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openOne(c.url, c.desktop, c.programs).opened, c.opened);
    }
}

TEST(UrlOpener, APaneRunsTheDesktopsSettingsProgram) {
    const auto pane = QUrl("x-apple.systempreferences:com.apple.preference.security?Privacy_Camera");
    auto outcome = openOne(pane);
    EXPECT_TRUE(outcome.browsed.isEmpty());
    EXPECT_EQ(outcome.ran, QList<QStringList>{QStringList({"gnome-control-center", "camera"})});

    outcome = openOne(pane, "XFCE");
    EXPECT_TRUE(outcome.browsed.isEmpty() && outcome.ran.isEmpty()) << "no program for this desktop";
}

TEST(UrlOpener, WithoutASupportAddressNoMailLinkOpens) {
    EXPECT_EQ(UrlOpener::kind(QUrl("mailto:help@quellmark.example"), std::nullopt), UrlOpener::Kind::refused);
    EXPECT_EQ(UrlOpener::kind(QUrl("mailto:"), QString()), UrlOpener::Kind::refused);
}

}  // namespace
