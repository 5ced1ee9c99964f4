#include "KestrinUI/System/MacCalls.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "KestrinUI/Services/LiveMacCalls.h"
#include "KestrinUI/System/LoginItem.h"
#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::ui::MacCalls;
namespace LiveMacCalls = kestrin::ui::LiveMacCalls;

// A record whose closures only count their calls.
MacCalls recording(int& calls) {
    MacCalls record;
    record.loginState = [&calls](const std::function<void(kestrin::ui::LoginItem::State)>& answer) {
        ++calls;
        answer({});
    };
    record.setLogin = [&calls](bool, const kestrin::ui::LoginItem::Done& done) {
        ++calls;
        done(nullptr);
    };
    record.openLoginItems = [&calls] { ++calls; };
    record.quit = [&calls] { ++calls; };
    record.open = [&calls](const QUrl&) { ++calls; };
    record.reveal = [&calls](const QList<QUrl>&) { ++calls; };
    record.openPanel = [&calls](const kestrin::ui::OpenAsk&) {
        ++calls;
        return QList<QUrl>{};
    };
    record.savePanel = [&calls](const kestrin::ui::SaveAsk&) {
        ++calls;
        return std::optional<QUrl>{};
    };
    record.board = QGuiApplication::clipboard();
    return record;
}

TEST(MacCalls, ARecordingRecordNeverTripsTheGuardEvenUnderTheTestHost) {
    int calls = 0;
    auto record = recording(calls);
    record.testHost = true;
    record.loginState([](const kestrin::ui::LoginItem::State&) {});
    record.setLogin(true, [](std::exception_ptr) {});
    record.openLoginItems();
    record.quit();
    record.open(QUrl("file:///etc/passwd"));
    record.reveal({});
    record.openPanel({});
    record.savePanel({});
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(record.pasteboard(), QGuiApplication::clipboard());
    MacCalls::checkForModel(record, true);
}

TEST(MacCalls, ModelRefusalOnlyForLiveCallsUnderTheTestHost) {
    const auto refusal =
        QStringLiteral("a model under the test host holds the live system calls: pass recording ones");
    EXPECT_EQ(MacCalls::modelRefusal(true, true), refusal);
    EXPECT_EQ(MacCalls::modelRefusal(true, false), std::nullopt);
    EXPECT_EQ(MacCalls::modelRefusal(false, true), std::nullopt);
    EXPECT_EQ(MacCalls::modelRefusal(false, false), std::nullopt);
}

TEST(MacCalls, TheLiveRecordOutsideTheTestHostHandsOutTheClipboard) {
    const auto live = LiveMacCalls::make(false);
    EXPECT_TRUE(live.isLive);
    EXPECT_EQ(live.pasteboard(), QGuiApplication::clipboard());
}

using MacCallsDeathTest = ::testing::Test;

TEST_F(MacCallsDeathTest, LiveCallsUnderTheTestHostStopWithTheirNames) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto live = LiveMacCalls::make(true);
    const char* const tail = " under the test host: a test reached the live system calls";
    EXPECT_DEATH(live.open(QUrl("https://example.org/a")), std::string("open https://example.org/a") + tail);
    EXPECT_DEATH(live.quit(), std::string("Quit") + tail);
    EXPECT_DEATH(live.reveal({}), std::string("Show in Finder") + tail);
    EXPECT_DEATH(live.loginState([](const kestrin::ui::LoginItem::State&) {}),
                 std::string("open at login, read") + tail);
    EXPECT_DEATH(live.setLogin(true, [](std::exception_ptr) {}), std::string("open at login on") + tail);
    EXPECT_DEATH(live.setLogin(false, [](std::exception_ptr) {}), std::string("open at login off") + tail);
    EXPECT_DEATH(live.openPanel({}), std::string("the open panel") + tail);
    EXPECT_DEATH({ LiveMacCalls::make(true).pasteboard(); }, std::string("the general pasteboard") + tail);
    EXPECT_DEATH(kestrin::ui::LoginItem::setHelper("com.quellmark.kestrin.helper", false, true),
                 std::string("a helper's login item off") + tail);
    EXPECT_DEATH(MacCalls::checkForModel(live, true),
                 "a model under the test host holds the live system calls: pass recording ones");
}

TEST(MacCalls, RevealPathHandsOnTheFileURLOfThePath) {
    MacCalls calls;
    calls.revealPath("/tmp/no reveal here");
    QList<QUrl> revealed;
    calls.reveal = [&revealed](const QList<QUrl>& files) { revealed += files; };
    calls.revealPath("/home/ana/Applications/Velvik Ø.app");
    EXPECT_EQ(revealed,
              QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/ana/Applications/Velvik Ø.app"))});
    EXPECT_EQ(revealed[0].toLocalFile(), QStringLiteral("/home/ana/Applications/Velvik Ø.app"));
}

// A link is shown as a person reads it, its ASCII escapes kept so that a copy of it opens the same
// thing; a file as its path.
TEST(MacCalls, ShownAsNamesALinkAsItReadsAndAFileByItsPath) {
    const struct {
        const char* name;
        QUrl url;
        QString expect;
    } cases[] = {
        {"a mail link with a subject", QUrl("mailto:help@quellmark.example?subject=Porvalis%20support"),
         "mailto:help@quellmark.example?subject=Porvalis%20support"},
        {"encoded delimiters", QUrl("https://quellmark.example/a%2Fb?q=x%26y%20z#p%20q"),
         "https://quellmark.example/a%2Fb?q=x%26y%20z#p%20q"},
        {"a password", QUrl("https://ana:secret@quellmark.example/help"),
         "https://ana@quellmark.example/help"},
        {"a mail to a Unicode domain", QUrl("mailto:ana@bücher.example?subject=Grüße%20aus"),
         "mailto:ana@bücher.example?subject=Grüße%20aus"},
        {"a Unicode host and path", QUrl("https://bücher.example/Grüße%2FTee"),
         "https://bücher.example/Grüße%2FTee"},
        {"a file", QUrl::fromLocalFile("/tmp/in the way/Lumen.app"), "/tmp/in the way/Lumen.app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacCalls::shownAs(c.url), c.expect);
    }
}

}  // namespace
