#include <gmock/gmock.h>

#include <fstream>
#include <functional>

#include "Platform/Files/ResolvedPath.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/SampleIds.h"
#include "Porvalis/Model/tests/ScriptedUpdates.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::ids::alpha;
using test::ids::beta;
using test::ids::gamma;

// Three installed catalog apps, each with an update ready, updated through scripted app updating.
class AppUpdates : public test::ModelTest {
protected:
    AppUpdates() {
        updates = scripted;
        shipped = [] { return test::catalogOf({alpha, beta, gamma}); };
        install(alpha, "5");
        install(beta);
        install(gamma);
    }

    std::unique_ptr<PorvalisModel> readyModel() {
        auto model = makeModel();
        model->rescan();
        settle();
        for (const auto* id : {alpha, beta, gamma})
            ModelAccess::setUpdate(*model, id, UpdateStatus::available("2.0"));
        model->rebuildCards();
        system.clear();
        return model;
    }
    void runs(const std::string& running) {
        system.isRunning = [running](const std::string& id, const fs::path&) { return id == running; };
    }

    const std::shared_ptr<test::ScriptedUpdates> scripted = std::make_shared<test::ScriptedUpdates>();
};

TEST_F(AppUpdates, TheHubGoesToTheSelfUpdaterAndARunningAppAsksFirst) {
    const auto model = readyModel();
    model->update(test::hubBundleId);
    EXPECT_THAT(system.recorded(), ElementsAre("checkPorvalisUpdates"));

    runs(beta);
    model->update(beta);
    settle();
    EXPECT_EQ(model->confirm(), PorvalisModel::Confirmation::updateRunning(beta));
    EXPECT_EQ(model->confirm()->id(), std::string("update-") + beta);
    EXPECT_THAT(scripted->updated, IsEmpty());

    model->update(alpha);
    EXPECT_THAT(scripted->updated, IsEmpty()) << "started in a later turn";
    settle();
    EXPECT_THAT(scripted->updated, ElementsAre(alpha));
}

TEST_F(AppUpdates, ProgressShowsOnTheCardAndSuccessIsAnnounced) {
    const auto model = readyModel();
    model->runUpdate(alpha);
    EXPECT_EQ(model->card(alpha)->update, UpdateStatus::downloading(0));
    EXPECT_EQ(badges.size(), 0u);
    settle();
    scripted->waitingUpdates.front().progress(UpdateStatus::downloading(0.5));
    EXPECT_EQ(model->card(alpha)->update, UpdateStatus::downloading(0.5))
        << "a report arrives on the main thread and shows in the same turn";
    scripted->waitingUpdates.front().progress(UpdateStatus::installing());
    EXPECT_EQ(model->card(alpha)->update, UpdateStatus::installing());

    scripted->waitingUpdates.front().progress(UpdateStatus::downloading(0.9));
    scripted->finishUpdate(UpdateOutcome::done);
    settle();
    EXPECT_EQ(model->card(alpha)->update, std::nullopt) << "a report after the end is dropped";
    EXPECT_FALSE(model->isBusy());
    EXPECT_THAT(announcements, ElementsAre("alpha installed"));
    EXPECT_EQ(badges.back(), QString("2"));
}

// An update in place takes every version of the app's notification off the screen; a failed one
// leaves them, and another app's stay.
TEST_F(AppUpdates, AnUpdateInPlaceWithdrawsTheAppsNotifications) {
    store(PorvalisModel::notifiedUpdatesKey,
          {std::string(alpha) + " 1.5", std::string(alpha) + " 2.0", std::string(beta) + " 2.0"});
    const auto model = readyModel();
    const auto withdrawn = [&] {
        std::vector<std::string> lines;
        for (const auto& line : system.recorded())
            if (line.starts_with("withdrawUpdate ")) lines.push_back(line);
        return lines;
    };
    model->runUpdate(beta);
    settle();
    scripted->finishUpdate(UpdateOutcome::failed);
    settle();
    EXPECT_THAT(withdrawn(), IsEmpty());
    model->runUpdate(alpha);
    settle();
    scripted->finishUpdate(UpdateOutcome::done);
    settle();
    EXPECT_THAT(withdrawn(), ElementsAre("withdrawUpdate " + std::string(alpha) + " 1.5",
                                         "withdrawUpdate " + std::string(alpha) + " 2.0"));
}

// An app the hub did not update or remove (it updated itself, or the hub was not running) leaves
// no notification up: a rescan withdraws each announced version the installed copy has reached or
// passed, and every one of an app that is gone, once a run; a version not reached yet stays, as
// does an app the catalog no longer lists, whose copies were not looked for.
TEST_F(AppUpdates, ARescanWithdrawsTheVersionsAnAppHasReachedOrLeft) {
    const std::string gone = "com.quellmark.kestrin.unlisted";
    store(PorvalisModel::notifiedUpdatesKey,
          {std::string(alpha) + " 1.5", std::string(alpha) + " 2.0", std::string(beta) + " 2.0",
           std::string(gamma) + " 2.0", gone + " 1.0"});
    const auto at = [&](const char* id, const std::string& version) {
        const auto app = root() / (std::string(id).substr(std::string(id).rfind('.') + 1) + ".app");
        fs::remove_all(app);
        support::writeSampleApp(app, id, version, "5");
        platform::sealBundle(app, id, {}, test::signing().developerID());
    };
    at(alpha, "1.8");
    at(beta, "2.0");
    fs::remove_all(root() / "gamma.app");
    const auto model = makeModel();
    const auto withdrawn = [&] {
        std::vector<std::string> lines;
        for (const auto& line : system.recorded())
            if (line.starts_with("withdrawUpdate ")) lines.push_back(line.substr(line.find(' ') + 1));
        system.clear();
        return lines;
    };
    model->rescan();
    settle();
    EXPECT_THAT(withdrawn(),
                ::testing::UnorderedElementsAre(std::string(alpha) + " 1.5", std::string(beta) + " 2.0",
                                                std::string(gamma) + " 2.0"));
    model->rescan();
    settle();
    EXPECT_THAT(withdrawn(), IsEmpty()) << "once a run";

    at(alpha, "2.0.1");
    model->rescan();
    settle();
    EXPECT_THAT(withdrawn(), ElementsAre(std::string(alpha) + " 2.0"));
}

TEST_F(AppUpdates, AFailureKeepsTheBuildItFailedFrom) {
    const auto model = readyModel();
    model->runUpdate(alpha);
    settle();
    scripted->finishUpdate(UpdateOutcome::failed);
    EXPECT_EQ(ModelAccess::failedFrom(*model).at(alpha), "5");
    EXPECT_FALSE(ModelAccess::updateState(*model).contains(alpha));
    model->rescan();
    settle();
    EXPECT_EQ(model->card(alpha)->failure, Failure::update()) << "the same build is still installed";
    EXPECT_THAT(announcements, IsEmpty());
}

// The app an update quit starts again by Open's rule for the trust the scan gave its copy, once the
// check off the main thread lets it: a sealed one only once its seal holds again; changed or gone,
// it does not start and the window says why, as it does for Open, and so it does when the system
// finds the program busy.
TEST_F(AppUpdates, TheAppAnUpdateQuitStartsAgainByOpensRule) {
    using Trust = InstalledCopy::Trust;
    namespace copy = kestrin::Copy::Porvalis;
    const auto program = [](const fs::path& app) { return app / "Contents" / "MacOS" / "Sample"; };
    const struct {
        const char* name;
        Trust trust;
        std::function<void(const fs::path&)> change;
        std::optional<bool> refusedAsGone;  // none: started
        bool busy = false;                  // the system finds the program busy as it starts it
    } cases[] = {
        {"lasting", Trust::lasting, [](const fs::path&) {}, std::nullopt},
        {"place", Trust::place, [](const fs::path&) {}, std::nullopt},
        {"seal, unchanged", Trust::seal, [](const fs::path&) {}, std::nullopt},
        {"seal, changed", Trust::seal,
         [&](const fs::path& app) { std::ofstream(program(app), std::ios::app) << "echo ran >/dev/null\n"; },
         false},
        {"seal, gone", Trust::seal, [](const fs::path& app) { fs::remove_all(app); }, true},
        {"lasting, its program busy", Trust::lasting, [](const fs::path&) {}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto app = platform::resolvedPath(install(alpha, "5"));
        const auto model = readyModel();
        ModelAccess::setCopies(*model, {{alpha, {{app, "1.0", "5", true, c.trust}}}});
        model->runUpdate(alpha);
        settle();
        c.change(app);
        system.opens = !c.busy;
        system.busy = c.busy;
        bool ended = false;
        scripted->waitingUpdates.front().reopen([&] { ended = true; });
        EXPECT_FALSE(ended) << "every copy waits for its check off the main thread";
        settle();
        EXPECT_TRUE(ended);
        const auto recorded = system.recorded();
        if (!c.refusedAsGone) {
            EXPECT_THAT(recorded, ::testing::Contains("openApp " + app.string()));
            const auto told = ::testing::Contains("refuseOpen " + copy::openBusy("alpha"));
            if (c.busy) {
                EXPECT_THAT(recorded, told);
            } else {
                EXPECT_THAT(recorded, ::testing::Not(told));
            }
        } else {
            EXPECT_THAT(recorded, ::testing::Not(::testing::Contains(::testing::StartsWith("openApp"))));
            EXPECT_THAT(recorded,
                        ::testing::Contains("refuseOpen " +
                                            copy::openRefused("alpha", copy::place(app), *c.refusedAsGone)));
        }
        scripted->finishUpdate(UpdateOutcome::done);
        settle();
    }
}

TEST_F(AppUpdates, UpdateAllAsksWhenAnAppRuns) {
    const auto model = readyModel();
    runs(beta);
    model->updateAll();
    settle();
    EXPECT_EQ(model->confirm(), PorvalisModel::Confirmation::updateAll({beta}, {alpha, gamma}));
    EXPECT_THAT(scripted->updated, IsEmpty());
    EXPECT_THAT(model->names({beta, "com.quellmark.kestrin.unknown"}),
                ElementsAre("beta", "com.quellmark.kestrin.unknown"));
}

TEST_F(AppUpdates, UpdateAllUpdatesOneAfterAnotherAndTheHubLast) {
    const auto model = readyModel();
    ModelAccess::setUpdate(*model, gamma, UpdateStatus::installing());  // not ready
    ModelAccess::setFeedNewer(*model, "3.0");
    model->rebuildCards();
    model->updateAll();
    settle();
    EXPECT_THAT(scripted->updated, ElementsAre(alpha));
    scripted->finishUpdate(UpdateOutcome::failed);
    settle();
    EXPECT_THAT(scripted->updated, ElementsAre(alpha, beta));
    EXPECT_THAT(system.recorded(), ::testing::Not(::testing::Contains("checkPorvalisUpdates")));
    scripted->finishUpdate(UpdateOutcome::done);
    const auto recorded = system.recorded();
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "checkPorvalisUpdates"), 1);
    EXPECT_EQ(recorded.back(), "checkPorvalisUpdates");
}

TEST_F(AppUpdates, StartingUpdatesOfTheHubAloneOnlyChecksItself) {
    const auto model = readyModel();
    bool done = false;
    model->startUpdates({test::hubBundleId}, [&] { done = true; });
    scheduler->runPosted();
    EXPECT_TRUE(done);
    EXPECT_THAT(scripted->updated, IsEmpty());
    EXPECT_THAT(system.recorded(), ElementsAre("checkPorvalisUpdates"));
}

TEST_F(AppUpdates, AnAppWithoutACopyChangesNothing) {
    const auto model = readyModel();
    fs::remove_all(root() / "gamma.app");
    model->rescan();
    settle();
    // The rescan dropped the update it found; one recorded again stands for a request that comes
    // before the next rescan.
    ModelAccess::setUpdate(*model, gamma, UpdateStatus::available("2.0"));
    model->setRecent(GridLogic::Recent::removed("beta"), std::nullopt);
    ModelAccess::setFailure(*model, gamma, Failure::update());
    bool done = false;
    model->runUpdate(gamma, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(model->recent(), GridLogic::Recent::removed("beta"));
    EXPECT_EQ(ModelAccess::failures(*model).at(gamma), Failure::update());
    EXPECT_EQ(ModelAccess::updateState(*model).at(gamma), UpdateStatus::available("2.0"));
    EXPECT_THAT(scripted->updated, IsEmpty());
}

// A second request while the app updates (the notification's action, a late confirmation) meets
// the running update and changes nothing: the update keeps its status, the model stays busy and
// a waiting quit is answered only once the update ends.
TEST_F(AppUpdates, ASecondRequestDuringAnUpdateChangesNothing) {
    const auto model = readyModel();
    int replies = 0;
    model->runUpdate(alpha);
    settle();
    scripted->waitingUpdates.front().progress(UpdateStatus::downloading(0.4));
    scheduler->runPosted();
    model->setPendingQuit([&] { ++replies; });

    bool secondDone = false;
    model->update(alpha);
    model->runUpdate(alpha, [&] { secondDone = true; });
    model->startUpdates({alpha});
    settle();
    EXPECT_TRUE(secondDone);
    EXPECT_THAT(scripted->updated, ElementsAre(alpha));
    EXPECT_EQ(model->card(alpha)->update, UpdateStatus::downloading(0.4));
    EXPECT_TRUE(model->isBusy());
    EXPECT_TRUE(ModelAccess::failures(*model).empty());
    EXPECT_EQ(replies, 0);

    scripted->finishUpdate(UpdateOutcome::done);
    EXPECT_EQ(replies, 1);
}

// Whether an app runs reads the system's process list: it is asked on the background executor,
// and the answer is applied on the main thread, a turn later.
TEST_F(AppUpdates, WhetherAnAppRunsIsAskedOffTheMainThread) {
    using Confirmation = PorvalisModel::Confirmation;
    const struct {
        const char* name;
        std::function<void(PorvalisModel&)> ask;
        Confirmation expect;
    } cases[] = {
        {"update", [](PorvalisModel& model) { model.update(beta); }, Confirmation::updateRunning(beta)},
        {"update all", [](PorvalisModel& model) { model.updateAll(); },
         Confirmation::updateAll({beta}, {alpha, gamma})},
        {"remove", [](PorvalisModel& model) { model.requestRemove(beta); }, Confirmation::remove(beta, true)},
    };
    runs(beta);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = readyModel();
        c.ask(*model);
        scheduler->runPosted();
        EXPECT_EQ(runningAsked(), 0u) << "not asked on the main thread";
        background.drain();
        EXPECT_GT(runningAsked(), 0u);
        EXPECT_EQ(model->confirm(), std::nullopt) << "not applied off the main thread";
        scheduler->runPosted();
        EXPECT_EQ(model->confirm(), c.expect);
    }
}

// What changes while the question is out wins over what was asked.
TEST_F(AppUpdates, WhatChangesWhileAskingWhetherAnAppRunsWins) {
    const struct {
        const char* name;
        std::function<void(PorvalisModel&)> ask;
        std::function<void(PorvalisModel&)> meanwhile;
        std::vector<std::string> updated;
    } cases[] = {
        {"remove, then its update starts",
         [](PorvalisModel& model) { model.requestRemove(beta); },
         [](PorvalisModel& model) { model.runUpdate(beta); },
         {beta}},
        {"update, then its copy is gone",
         [](PorvalisModel& model) { model.update(beta); },
         [](PorvalisModel& model) {
             ModelAccess::setCopies(model, {});
             model.rebuildCards();
         },
         {}},
        {"update all, then the running app's update starts",
         [](PorvalisModel& model) { model.updateAll(); },
         [](PorvalisModel& model) { model.runUpdate(beta); },
         {beta, alpha}},
    };
    runs(beta);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scripted->updated.clear();
        scripted->waitingUpdates.clear();
        const auto model = readyModel();
        c.ask(*model);
        c.meanwhile(*model);
        settle();
        EXPECT_EQ(model->confirm(), std::nullopt);
        EXPECT_EQ(scripted->updated, c.updated);
    }
}

}  // namespace
}  // namespace porvalis
