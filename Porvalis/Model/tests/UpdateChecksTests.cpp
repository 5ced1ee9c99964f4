#include <gmock/gmock.h>

#include <fstream>
#include <functional>

#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/SampleIds.h"
#include "Porvalis/Model/tests/ScriptedUpdates.h"
#include "PorvalisCore/Grid/GridLogic.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using test::ids::alpha;
using test::ids::beta;
using test::ids::gamma;

// Three installed catalog apps whose feeds answer when the test says.
class UpdateChecks : public test::ModelTest {
protected:
    UpdateChecks() {
        updates = scripted;
        setup.catalogFile = folders.work() / "catalog.json";
        std::ofstream(*setup.catalogFile) << test::catalogText({alpha, beta, gamma});
        for (const auto* id : {alpha, beta, gamma}) install(id);
    }

    std::vector<std::string> notifications() const {
        std::vector<std::string> lines;
        for (const auto& line : system.recorded())
            if (line.starts_with("notifyUpdate ")) lines.push_back(line);
        return lines;
    }
    // Answers every probe of the check under way with nothing new; answers how many were asked.
    std::size_t finishCheck() {
        std::size_t answered = 0;
        while (!scripted->waitingProbes.empty()) {
            scripted->answerProbe(ProbeResult::none());
            ++answered;
        }
        return answered;
    }

    const std::shared_ptr<test::ScriptedUpdates> scripted = std::make_shared<test::ScriptedUpdates>();
};

TEST_F(UpdateChecks, TheLoadChecksHourlyUnlessForced) {
    const auto model = makeModel();
    model->loadCatalog(false, true);
    settle();
    EXPECT_TRUE(model->checkingUpdates());
    EXPECT_EQ(finishCheck(), 3u) << "the first check of the process runs";
    EXPECT_FALSE(model->checkingUpdates());

    scheduler->advance(3599s);
    model->loadCatalog(false, true);
    settle();
    EXPECT_EQ(finishCheck(), 0u);
    model->loadCatalog(false, false);
    scheduler->advance(1s);
    model->loadCatalog(false, true);
    settle();
    EXPECT_EQ(finishCheck(), 3u);
    EXPECT_EQ(model->updatesCheckedAt(), scheduler->now());

    bool done = false;
    model->checkAppUpdatesNow([&] { done = true; });
    settle();
    EXPECT_FALSE(done) << "done waits for the check";
    EXPECT_EQ(finishCheck(), 3u) << "the user's check is forced";
    EXPECT_TRUE(done);
}

// A copy kept from the last scan because its place did not answer is not read by a check: the check
// answers for the others, every time, and the update found of that copy before stays. No card offers
// it meanwhile, so nothing counts or takes it (the badge, the Updates filter, the tray line, Update
// All); a rescan that finds the copy answering again offers it everywhere again.
TEST_F(UpdateChecks, ACopyThatDoesNotAnswerIsPassedOverAndKeepsItsUpdateUntilItAnswers) {
    const auto model = makeModel();
    model->loadCatalog(false, true);
    settle();
    scripted->answerProbes([](const std::string& id) {
        return id == alpha ? ProbeResult::found(UpdateStatus::available("2.0")) : ProbeResult::none();
    });
    auto kept = *model->installedCopy(alpha);
    kept.answers = false;
    ModelAccess::setCopies(
        *model,
        {{alpha, {kept}}, {beta, {*model->installedCopy(beta)}}, {gamma, {*model->installedCopy(gamma)}}});
    scripted->probed.clear();
    int answered = 0;
    for (int i = 0; i < 5; ++i) {
        model->checkUpdates(true, [&] { ++answered; });
        EXPECT_EQ(finishCheck(), 2u);
    }
    EXPECT_EQ(answered, 5);
    EXPECT_THAT(scripted->probed, ::testing::Not(::testing::Contains(alpha)));
    EXPECT_EQ(model->card(alpha)->update, UpdateStatus::available("2.0"));
    EXPECT_EQ(model->cardView(alpha)->control, CardView::Control::none());
    EXPECT_EQ(GridLogic::updateCount(model->cards()), 0);
    EXPECT_THAT(GridLogic::cards(model->cards(), GridLogic::Filter::updates), IsEmpty());
    EXPECT_EQ(badges.back(), std::nullopt);
    EXPECT_EQ(model->bar().button, std::nullopt);
    EXPECT_EQ(model->statusLine(), kestrin::Copy::Porvalis::menubarUpToDate());
    model->updateAll();
    settle();
    EXPECT_THAT(scripted->updated, IsEmpty());

    model->rescan();
    settle();
    EXPECT_EQ(GridLogic::updateCount(model->cards()), 1);
    EXPECT_EQ(badges.back(), QString("1"));
    EXPECT_EQ(model->bar().button, GridLogic::BarButton::updateAll(1));
}

TEST_F(UpdateChecks, AKeyWindowChecksAfterFifteenMinutes) {
    const auto model = makeModel();
    model->rescan();
    settle();
    model->checkUpdates(true);
    finishCheck();
    const auto started = scheduler->now();

    scheduler->advance(899s);
    model->windowBecameKey(scheduler->now());
    settle();
    EXPECT_EQ(finishCheck(), 0u);
    EXPECT_EQ(ModelAccess::lastProbe(*model), started);

    scheduler->advance(1s);
    bool done = false;
    model->windowBecameKey(scheduler->now(), [&] { done = true; });
    settle();
    EXPECT_FALSE(done) << "done waits for the check";
    EXPECT_EQ(finishCheck(), 3u);
    EXPECT_TRUE(done);
    EXPECT_EQ(ModelAccess::lastProbe(*model), scheduler->now());

    scheduler->advance(1s);
    model->windowBecameKey(scheduler->now());
    settle();
    EXPECT_EQ(finishCheck(), 0u) << "900 s from the last check, not yet";
}

TEST_F(UpdateChecks, WithoutCheckingOnOpeningOnlyTheUserAndTheTimerCheck) {
    auto calls = system.calls();
    calls.mac.isLive = true;  // the timer is the live model's
    const auto model = makeModel(calls);
    model->setCheckOnOpen(false);
    model->loadCatalog(false, true);
    settle();
    model->windowBecameKey(scheduler->now());
    settle();
    EXPECT_EQ(finishCheck(), 0u);

    model->checkAppUpdatesNow();
    settle();
    EXPECT_EQ(finishCheck(), 3u);

    scheduler->advance(ProbeSchedule::timerInterval - 1s);
    EXPECT_EQ(finishCheck(), 0u);
    scheduler->advance(1s);
    settle();
    EXPECT_EQ(finishCheck(), 3u) << "first tick at 10800 s";
    scheduler->advance(ProbeSchedule::timerInterval);
    settle();
    EXPECT_EQ(finishCheck(), 3u) << "and every 10800 s after";
}

TEST_F(UpdateChecks, CheckingEverythingAsksTheHubFirstAndTheAppsInALaterTurn) {
    const auto model = makeModel();
    model->loadCatalog(false, true);
    settle();
    finishCheck();
    system.clear();

    model->checkEverythingNow();
    EXPECT_EQ(system.recorded(), std::vector<std::string>{"checkPorvalisUpdateInfo"});
    EXPECT_EQ(finishCheck(), 0u) << "the apps' check waits for the next turn";
    settle();
    EXPECT_EQ(finishCheck(), 3u) << "then checks every app, however recent the last check";
}

TEST_F(UpdateChecks, ProbesOneAtATimeAndSkipsAnUpdateUnderWay) {
    const auto model = makeModel();
    model->loadCatalog(false, false);
    settle();
    ModelAccess::setUpdate(*model, beta, UpdateStatus::downloading(0.3));
    ModelAccess::setUpdate(*model, gamma, UpdateStatus::available("1.5"));
    model->rebuildCards();

    model->checkUpdates(true);
    EXPECT_THAT(scripted->probed, ElementsAre(alpha));
    scripted->answerProbe(ProbeResult::found(UpdateStatus::available("2.0")));
    EXPECT_THAT(scripted->probed, ElementsAre(alpha, gamma));
    scripted->answerProbe(ProbeResult::notConfigured());
    EXPECT_EQ(scripted->mostProbesAtOnce, 1u);

    EXPECT_EQ(model->card(alpha)->update, UpdateStatus::available("2.0"));
    EXPECT_EQ(model->card(beta)->update, UpdateStatus::downloading(0.3));
    EXPECT_EQ(model->card(gamma)->update, std::nullopt);
}

TEST_F(UpdateChecks, AnEmptyCatalogStillEndsTheCheck) {
    std::ofstream(*setup.catalogFile) << test::catalogText({});
    const auto model = makeModel();
    model->loadCatalog(false, false);
    settle();
    badges.clear();
    bool done = false;
    model->checkUpdates(true, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(model->checkingUpdates());
    EXPECT_FALSE(model->updatesFailed());
    EXPECT_EQ(model->updatesCheckedAt(), scheduler->now());
    EXPECT_EQ(stored(PorvalisModel::notifiedUpdatesKey), nlohmann::json::array());
    EXPECT_THAT(badges, ElementsAre(std::nullopt));
}

TEST_F(UpdateChecks, AnnouncesEachVersionOnce) {
    store(PorvalisModel::notifiedUpdatesKey, {"com.quellmark.kestrin.gone 1.0"});
    const auto model = makeModel();
    const auto check = [&](const std::string& betaVersion) {
        model->checkUpdates(true);
        scripted->answerProbes([&](const std::string& id) {
            return id == alpha  ? ProbeResult::offline()
                   : id == beta ? ProbeResult::found(UpdateStatus::available(betaVersion))
                                : ProbeResult::none();
        });
    };
    model->loadCatalog(false, false);
    settle();

    check("2.0");
    EXPECT_TRUE(model->updatesFailed());
    EXPECT_EQ(model->card(beta)->update, UpdateStatus::available("2.0"));
    EXPECT_THAT(notifications(), ElementsAre("notifyUpdate com.quellmark.kestrin.beta beta 2.0"));
    EXPECT_EQ(badges.back(), QString("1"));

    check("2.0");
    EXPECT_EQ(notifications().size(), 1u);
    check("2.1");
    EXPECT_EQ(notifications().size(), 2u);
    EXPECT_EQ(notifications().back(), "notifyUpdate com.quellmark.kestrin.beta beta 2.1");
    EXPECT_THAT(stored(PorvalisModel::notifiedUpdatesKey)->get<std::vector<std::string>>(),
                UnorderedElementsAre("com.quellmark.kestrin.gone 1.0", "com.quellmark.kestrin.beta 2.0",
                                     "com.quellmark.kestrin.beta 2.1"));
}

// The update notifications an earlier run left up are down at launch, as their buttons answered that
// run alone: the launch's check announces anew each one whose update its card still offers, and no
// other; one the user closed before stays announced.
TEST_F(UpdateChecks, ALaunchAnnouncesAnewWhatAnEarlierRunLeftUpAndStillHolds) {
    const struct {
        const char* name;
        ProbeResult found;  // of alpha, while its copy answers
        bool answers;
        std::vector<std::string> posted;
    } cases[] = {
        {"still on offer",
         ProbeResult::found(UpdateStatus::available("2.0")),
         true,
         {"notifyUpdate " + std::string(alpha) + " alpha 2.0"}},
        {"the copy reached it", ProbeResult::none(), true, {}},
        {"its copy does not answer", ProbeResult::none(), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        system.clear();
        store(PorvalisModel::notifiedUpdatesKey, {std::string(alpha) + " 2.0", std::string(beta) + " 2.0"});
        system.earlierUpdates = {{alpha, "2.0"}};
        const auto model = makeModel();
        EXPECT_THAT(stored(PorvalisModel::notifiedUpdatesKey)->get<std::vector<std::string>>(),
                    ElementsAre(std::string(beta) + " 2.0"));
        model->loadCatalog(false, false);
        settle();
        ModelAccess::setUpdate(*model, alpha, UpdateStatus::available("2.0"));
        if (!c.answers) {
            auto kept = *model->installedCopy(alpha);
            kept.answers = false;
            ModelAccess::setCopies(*model, {{alpha, {kept}},
                                            {beta, {*model->installedCopy(beta)}},
                                            {gamma, {*model->installedCopy(gamma)}}});
        }
        model->checkUpdates(true);
        scripted->answerProbes([&](const std::string& id) {
            return id == alpha  ? c.found
                   : id == beta ? ProbeResult::found(UpdateStatus::available("2.0"))
                                : ProbeResult::none();
        });
        EXPECT_EQ(notifications(), c.posted);
    }
}

// A probe that could not reach the feed, that met a slow server, or whose copy stopped answering
// before it was read, keeps the status found before; only the first two fail the check, and a slow
// server is told as slow. The next probe that reads both decides.
TEST_F(UpdateChecks, AnOfflineOrUnansweredProbeKeepsTheStatusFoundBefore) {
    const struct {
        const char* name;
        ProbeResult answer;
        bool fails;
        bool slow = false;
    } cases[] = {
        {"offline", ProbeResult::offline(), true},
        {"slow", ProbeResult::slow(), true, true},
        {"the copy does not answer", ProbeResult::unanswered(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = makeModel();
        model->loadCatalog(false, false);
        settle();
        ModelAccess::setUpdate(*model, alpha, UpdateStatus::available("2.0"));
        model->checkUpdates(true);
        scripted->answerProbes([&](const std::string&) { return c.answer; });
        EXPECT_EQ(model->card(alpha)->update, UpdateStatus::available("2.0"));
        EXPECT_EQ(model->updatesFailed(), c.fails);
        EXPECT_EQ(model->updatesSlow(), c.slow);
        model->checkUpdates(true);
        finishCheck();
        EXPECT_FALSE(model->updatesFailed());
        EXPECT_FALSE(model->updatesSlow());
        EXPECT_EQ(model->card(alpha)->update, std::nullopt);
    }
}

// The ways an installed copy stops counting: the app it is a copy of, and what is done to it.
struct LosingACopy {
    const char* name;
    const char* id;
    std::function<void(const fs::path& app)> lose;
};
const LosingACopy losingACopy[] = {
    {"moved to the Trash", alpha, [](const fs::path& app) { fs::remove_all(app); }},
    {"its program writable by anyone", beta,
     [](const fs::path& app) {
         fs::permissions(app / "Contents" / "MacOS" / "Sample", fs::perms::others_write,
                         fs::perm_options::add);
     }},
};

// An update found for an app whose copy then goes to the Trash, or stops counting as another user
// can change it, is dropped by the rescan that finds no counted copy: the count the bar and the
// window show, the badge and the cards agree.
TEST_F(UpdateChecks, ARescanThatFindsNoCountedCopyDropsItsUpdate) {
    const auto model = makeModel();
    model->loadCatalog(false, false);
    settle();
    model->checkUpdates(true);
    scripted->answerProbes(
        [](const std::string&) { return ProbeResult::found(UpdateStatus::available("2.0")); });
    ASSERT_EQ(GridLogic::updateCount(model->cards()), 3);
    ASSERT_EQ(badges.back(), QString("3"));

    int left = 3;
    for (const auto& c : losingACopy) {
        SCOPED_TRACE(c.name);
        c.lose(root() / (std::string(c.id).substr(std::string(c.id).rfind('.') + 1) + ".app"));
        model->rescan();
        settle();
        --left;
        EXPECT_EQ(model->card(c.id)->installed, std::nullopt);
        EXPECT_EQ(model->card(c.id)->update, std::nullopt);
        EXPECT_EQ(GridLogic::updateCount(model->cards()), left);
        EXPECT_EQ(model->badgeText(), std::to_string(left));
        EXPECT_EQ(badges.back(), QString::number(left));
    }
    EXPECT_EQ(model->card(gamma)->update, UpdateStatus::available("2.0"));
}

// A check's answer that arrives after a rescan found the probed copy gone, or no longer counting,
// records nothing: no update is offered, counted or announced for it.
TEST_F(UpdateChecks, ALateAnswerForACopyThatNoLongerCountsRecordsNothing) {
    for (const auto& c : losingACopy) {
        SCOPED_TRACE(c.name);
        system.clear();
        const auto model = makeModel();
        model->loadCatalog(false, false);
        settle();
        model->checkUpdates(true);
        // The probes go one at a time, in catalog order.
        while (scripted->waitingProbes.front().id != c.id) scripted->answerProbe(ProbeResult::none());
        c.lose(root() / (std::string(c.id).substr(std::string(c.id).rfind('.') + 1) + ".app"));
        model->rescan();
        settle();
        scripted->answerProbes([&](const std::string& id) {
            return id == c.id ? ProbeResult::found(UpdateStatus::available("2.0")) : ProbeResult::none();
        });
        settle();
        EXPECT_FALSE(model->checkingUpdates());
        EXPECT_EQ(model->card(c.id)->update, std::nullopt);
        EXPECT_EQ(GridLogic::updateCount(model->cards()), 0);
        EXPECT_EQ(model->badgeText(), std::nullopt);
        EXPECT_THAT(notifications(), IsEmpty());
    }
}

TEST_F(UpdateChecks, TheSelfUpdatersNewsBringsAndTakesTheHubsCard) {
    std::function<void(const std::optional<std::string>&)> tell;
    news = [&](std::function<void(const std::optional<std::string>&)> watcher) {
        tell = std::move(watcher);
        tell("3.0");  // the current value, at once
    };
    auto calls = system.calls();
    calls.mac.isLive = true;
    const auto model = makeModel(calls);
    EXPECT_TRUE(model->newerPorvalis());
    ASSERT_FALSE(model->cards().empty());
    EXPECT_EQ(model->cards().front().row.id, test::hubBundleId);
    EXPECT_EQ(model->cards().front().update, UpdateStatus::available("3.0"));

    tell(std::nullopt);
    EXPECT_FALSE(model->newerPorvalis());
    EXPECT_FALSE(model->card(test::hubBundleId));
}

TEST_F(UpdateChecks, AModelWithRecordingCallsFollowsNoNews) {
    bool watched = false;
    news = [&](auto) { watched = true; };
    const auto model = makeModel();
    EXPECT_FALSE(watched);
    EXPECT_EQ(scheduler->pendingDelayed(), 0u) << "no timer";
}

}  // namespace
}  // namespace porvalis
