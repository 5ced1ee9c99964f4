/*
 * Tests how a dictionary of app info becomes the About tab's links, visibility flags, release day,
 * list of other apps and report, and how long a copied mark stays. The model reads its values from
 * the "info" property, while the loader and the report's fields are functions the tests put in.
 * Those have to be in place before appear() or makeReport(), which are the calls that use them.
 * The copied mark runs on a hand-driven clock, so its timing is checked to the millisecond without
 * waiting.
 */
#include "KestrinUI/Settings/AboutModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QVariantMap>
#include <atomic>
#include <chrono>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Settings/CopiedFlag.h"
#include "Platform/Log/Logger.h"
#include "tests/support/ManualScheduler.h"

namespace {

using kestrin::ReleaseDay;
using kestrin::ui::AboutModel;
using kestrin::ui::CopiedFlag;
using namespace std::chrono_literals;

// Without a date the key is left out altogether, which is a different case from a key whose text
// does not parse.
kestrin::OwnerConfig withReleaseDate(std::optional<std::string> date) {
    platform::PropertyList::Dictionary info;
    if (date) info["KSReleaseDate"] = platform::PropertyList{*date};
    return kestrin::OwnerConfig(info);
}

TEST(AboutModel, ReleaseDayFromTheConfigElseTheExecutableElseNone) {
    // One hour past midnight on day 20000 since 1970, which is 4 October 2024. ReleaseDay(20000)
    // matches only if the time of day is dropped: 1728003600 / 86400 is a little over 20000. The
    // product still fits a 32-bit int.
    const auto modified = std::chrono::system_clock::time_point(std::chrono::seconds(20000 * 86400 + 3600));
    const AboutModel::Modified readable = [&] { return std::optional(modified); };
    const AboutModel::Modified unreadable = [] { return std::nullopt; };
    // The first row pairs a good date with an unreadable file time, so its answer can only come
    // from the config. A date that does not parse counts as absent: month 13 and the unpadded
    // month both fall through to day 20000.
    const struct {
        const char* name;
        std::optional<std::string> date;
        AboutModel::Modified modified;
        std::optional<ReleaseDay> expect;
    } cases[] = {
        {"a real day", "2024-03-05", unreadable, ReleaseDay::parse("2024-03-05")},
        {"month 13", "2024-13-05", readable, ReleaseDay(20000)},
        {"nine characters", "2024-3-05", readable, ReleaseDay(20000)},
        {"absent", std::nullopt, readable, ReleaseDay(20000)},
        {"absent, executable time unreadable", std::nullopt, unreadable, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AboutModel::releaseDayFrom(withReleaseDate(c.date), c.modified), c.expect);
    }
}

TEST(AboutModel, VisibilityTable) {
    using Shown = AboutModel::Shown;
    // The arguments are positional. The third is the support address and the fourth the mail link,
    // and support shows only with both; the fifth is the other apps and the sixth the hub, which
    // never shows without them.
    const struct {
        const char* name;
        Shown got;
        Shown expect;
    } cases[] = {
        {"nothing configured", AboutModel::shown(false, false, false, false, false, false), Shown{}},
        {"support needs the address", AboutModel::shown(true, true, false, true, false, false),
         Shown{true, true, false, false, false}},
        {"support needs the mail link", AboutModel::shown(false, false, true, false, false, false), Shown{}},
        {"support with both", AboutModel::shown(false, false, true, true, false, false),
         Shown{false, false, true, false, false}},
        {"hub only with others", AboutModel::shown(false, false, false, false, false, true), Shown{}},
        {"hub with others", AboutModel::shown(false, false, false, false, true, true),
         Shown{false, false, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expect);
    }
}

TEST(AboutModel, LinksFormOnlyFromConfiguredURLs) {
    AboutModel model;
    model.setProperty("info", QVariantMap{{"CFBundleDisplayName", "Velvik"},
                                          {"KSSupportEmail", "help@example.com"},
                                          {"KSSiteURL", "https://example.com/velvik"},
                                          {"KSPorvalisURL", "PLACEHOLDER"}});
    EXPECT_EQ(model.siteLink(), QUrl("https://example.com/velvik"));
    EXPECT_TRUE(model.showsSite());
    EXPECT_EQ(model.supportLink().scheme(), "mailto");
    EXPECT_TRUE(model.showsSupport());
    // QUrl would accept the bare word as a valid relative address, so an invalid link shows that
    // the model turned the text away itself.
    EXPECT_FALSE(model.hubLink().isValid());
    // No privacy line has been set yet, so this is the default sentence with the display name
    // filled in.
    EXPECT_EQ(model.privacyText().toStdString(), kestrin::Copy::Settings::privacy("Velvik"));
    model.setProperty("privacyLine", QString(""));
    EXPECT_EQ(model.privacyText(), "") << "an empty line shows empty, not the default";
}

TEST(AboutModel, OtherAppsLoadOnlyWhenShownAndLeaveOutTheRunningApp) {
    for (const bool shows : {false, true}) {
        SCOPED_TRACE(shows ? "shown" : "not shown");
        AboutModel model;
        model.setProperty("info", QVariantMap{{"CFBundleIdentifier", "com.example.velvik"},
                                              {"KSBoxAppsURL", "https://example.com/box.json"}});
        model.setProperty("showsOtherApps", shows);
        // The counter is atomic so that the loader may run on another thread. The plain string is
        // read only after othersChanged has arrived.
        std::atomic<int> calls = 0;
        std::string excluded;
        model.setLoader([&](const std::optional<platform::Url>& from, std::string_view excluding,
                            std::stop_token) {
            ++calls;
            excluded = excluding;
            EXPECT_EQ(from->absoluteString(), "https://example.com/box.json");
            return std::vector<kestrin::BoxCatalog::App>{{"com.example.orvey", "Orvey", "Counts things",
                                                          *platform::Url::parse("https://example.com/o")}};
        });
        QSignalSpy landed(&model, &AboutModel::othersChanged);
        model.appear();
        if (shows) {
            // wait() counts only signals that come while it runs, so the result has to arrive
            // through the event loop and not inside appear(). The 5000 ms is a limit, not a pause.
            ASSERT_TRUE(landed.wait(5000));
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(excluded, "com.example.velvik");
            ASSERT_EQ(model.others().size(), 1);
            EXPECT_EQ(model.others()[0].toMap()["name"], "Orvey");
            EXPECT_TRUE(model.showsOthers());
        } else {
            // One pass over the events lets a load that had been queued by mistake show itself in
            // the count.
            model.disappear();
            QCoreApplication::processEvents();
            EXPECT_EQ(calls, 0);
            EXPECT_FALSE(model.showsOthers());
        }
    }
}

TEST(AboutModel, EachReportIsFreshAndDismissalClearsIt) {
    AboutModel model;
    model.setProperty("info", QVariantMap{{"CFBundleDisplayName", "Velvik"}});
    // The count goes into the report, so "Press: 2" can only appear if the fields are asked for
    // again; a kept report would still say 1.
    int asked = 0;
    model.setReportFields([&] {
        ++asked;
        return kestrin::DiagnosticReport::Facts{{"Press", std::to_string(asked)}};
    });
    model.makeReport();
    EXPECT_TRUE(model.report().contains("Press: 1"));
    model.dismissReport();
    EXPECT_FALSE(model.hasReport());
    model.makeReport();
    EXPECT_TRUE(model.report().startsWith("Velvik report"));
    EXPECT_TRUE(model.report().contains("Press: 2"));
}

// The report carries this run's own log: a line logged before it was made is in it.
TEST(AboutModel, TheReportHoldsTheLinesLoggedBeforeIt) {
    AboutModel model;
    model.setProperty("info", QVariantMap{{"CFBundleDisplayName", "Velvik"},
                                          {"CFBundleIdentifier", "com.quellmark.kestrin.velvik"}});
    // The logger gets the same identifier as the model's info. In the report the line reads as
    // category, colon, message.
    platform::Logger("com.quellmark.kestrin.velvik", "Catalog").info("12 apps read");
    model.makeReport();
    EXPECT_TRUE(model.report().contains(" Catalog: 12 apps read\n")) << model.report().toStdString();
}

TEST(CopiedFlag, TheMarkGoesOneAndAHalfSecondsAfterTheFirstPress) {
    CopiedFlag flag;
    const auto clock = std::make_shared<kestrin::ui::ManualScheduler>();
    flag.setScheduler(clock);
    // Turns a time since the start into a step for the clock: going to 1499 ms from 1000 ms
    // advances it by 499. The times must therefore rise.
    const auto advanceTo = [&](std::chrono::milliseconds to) { clock->advance(to - clock->elapsed()); };
    flag.press();
    advanceTo(1000ms);
    flag.press();
    EXPECT_TRUE(flag.copied());
    advanceTo(1499ms);
    EXPECT_TRUE(flag.copied());
    advanceTo(1500ms);
    EXPECT_FALSE(flag.copied()) << "the first press's reset is not cancelled by the second";
    // 2500 ms is when a reset counted from the second press would fall due; the mark is already
    // gone and stays so.
    advanceTo(2500ms);
    EXPECT_FALSE(flag.copied());
}

}  // namespace
