#include "Porvalis/App/AppIntents.h"

#include <gmock/gmock.h>

#include <functional>
#include <latch>
#include <memory>
#include <stdexcept>

#include "Platform/Files/ResolvedPath.h"
#include "Platform/Http/HttpError.h"
#include "Platform/Workspace/BundleJudgement.h"
#include "Porvalis/App/tests/SampleIds.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/ScriptedUpdates.h"
#include "PorvalisCore/Text/HubCopy.h"
#include "tests/support/Files.h"
#include "tests/support/WriteHolder.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Failure = AppIntents::Failure;
using test::idStrings::alpha;
using test::idStrings::beta;
const std::string gamma = "com.quellmark.kestrin.gamma";
const std::string delta = "com.quellmark.kestrin.delta";
using Checked = std::optional<AppIntents::Result<std::string>>;

class AppIntentsTest : public test::ModelTest {
protected:
    std::unique_ptr<PorvalisModel> model;
    AppIntents intents{[this] { return model.get(); }};

    AppIntentsTest() {
        shipped = [] { return test::catalogOf({alpha, beta}); };
    }

    // The feeds answer when the test says so.
    std::shared_ptr<test::ScriptedUpdates> scriptedUpdates() {
        auto scripted = std::make_shared<test::ScriptedUpdates>();
        updates = scripted;
        return scripted;
    }
    // The open action's answer, once the work it started has run.
    AppIntents::Result<std::string> openApp(const std::string& id) {
        std::optional<AppIntents::Result<std::string>> answer;
        intents.openApp(id, [&](auto result) { answer = std::move(result); });
        settle();
        if (!answer) ADD_FAILURE() << "no answer";
        return answer.value_or(Failure{});
    }
    // Starts the action; its forced catalog load is applied and its check asks the first feed.
    void startCheck(Checked& checked) {
        intents.checkForAppUpdates([&](auto result) { checked = result; });
        settle();
    }
};

TEST_F(AppIntentsTest, BeforeLaunchingHasFinishedEveryActionIsNotReady) {
    const Failure notReady{Failure::Kind::notReady, "Porvalis isn't ready yet. Open it, then try again."};
    EXPECT_EQ(std::get<Failure>(openApp(alpha)), notReady);
    EXPECT_EQ(std::get<Failure>(intents.suggestedApps()), notReady);
    EXPECT_EQ(std::get<Failure>(intents.apps({alpha})), notReady);
    std::optional<AppIntents::Result<std::string>> checked;
    intents.checkForAppUpdates([&](auto result) { checked = result; });
    ASSERT_TRUE(checked);
    EXPECT_EQ(std::get<Failure>(*checked), notReady);
    EXPECT_EQ(AppIntents::errorName(Failure::Kind::offline), "Error.Offline");
}

TEST_F(AppIntentsTest, OpenOnlyAnInstalledIdleAppOfTheBox) {
    install(alpha);
    model = makeModel();
    model->rescan();
    settle();
    system.clear();
    EXPECT_EQ(std::get<std::string>(openApp(alpha)), "alpha");
    settle();
    EXPECT_THAT(system.recorded(), ::testing::Contains(::testing::StartsWith("openApp")));

    EXPECT_EQ(
        std::get<Failure>(openApp(beta)),
        (Failure{Failure::Kind::notInstalled, "beta isn't installed yet. Install it in Porvalis first."}));
    EXPECT_EQ(std::get<Failure>(openApp("com.quellmark.kestrin.gone")),
              (Failure{Failure::Kind::notInBox, "com.quellmark.kestrin.gone isn't an app of the box."}));

    ModelAccess::setUpdate(*model, alpha, UpdateStatus::available("2.0"));
    model->rebuildCards();
    EXPECT_EQ(std::get<Failure>(openApp(alpha)).kind, Failure::Kind::notInstalled)
        << "a card offering Update";
}

// A bundle in Downloads that claims an app's identifier is not the app unless the maker's seal of it
// holds: the action opens nothing, as the card offers no Open.
TEST_F(AppIntentsTest, OpenRunsNoUnsealedOrChangedCopyFromDownloads) {
    const auto stray = folders.home() / "Downloads" / "alpha.app";
    support::writeSampleApp(stray, alpha, "9.9", "99");
    model = makeModel();
    model->rescan();
    settle();
    system.clear();
    EXPECT_EQ(std::get<Failure>(openApp(alpha)).kind, Failure::Kind::notInstalled);
    settle();
    EXPECT_THAT(system.recorded(), ::testing::Not(::testing::Contains(::testing::StartsWith("openApp"))));

    platform::sealBundle(stray, alpha, {}, test::signing().developerID());
    model->rescan();
    settle();
    EXPECT_EQ(std::get<std::string>(openApp(alpha)), "alpha");
    settle();
    EXPECT_THAT(system.recorded(), ::testing::Contains("openApp " + platform::resolvedPath(stray).string()));

    // Changed after the last rescan: the card still offers Open, but the copy's seal is checked
    // again before it starts, the window is told why nothing opened, and the rescan that follows
    // drops the copy.
    support::write(stray / "Contents" / "MacOS" / "Sample", "#!/bin/sh\necho changed\n");
    system.clear();
    namespace copy = kestrin::Copy::Porvalis;
    // The action answers with the card's words, as when the scan found the copy changed; the window
    // says that nothing opened.
    EXPECT_EQ(std::get<Failure>(openApp(alpha)),
              (Failure{Failure::Kind::changed, copy::cardChangedCopyDetail(copy::place(stray))}));
    EXPECT_THAT(system.recorded(), ::testing::Not(::testing::Contains(::testing::StartsWith("openApp"))));
    EXPECT_THAT(system.recorded(),
                ::testing::Contains("refuseOpen " + copy::openRefused("alpha", copy::place(stray))));
    EXPECT_EQ(std::get<Failure>(openApp(alpha)).kind, Failure::Kind::notInstalled);
}

// A copy in the Applications folder changed after its maker signed it is refused by the rescan: the
// action starts nothing and answers with the card's words, under the error of a changed copy.
TEST_F(AppIntentsTest, ACopyTheScanRefusedAsChangedIsAnsweredAsChanged) {
    namespace copy = kestrin::Copy::Porvalis;
    const auto bundle = platform::resolvedPath(install(alpha));
    support::write(bundle / "Contents" / "MacOS" / "Sample", "#!/bin/sh\necho changed\n");
    model = makeModel();
    model->rescan();
    settle();
    system.clear();
    EXPECT_EQ(std::get<Failure>(openApp(alpha)),
              (Failure{Failure::Kind::changed, copy::cardChangedCopyDetail(copy::place(bundle))}));
    EXPECT_THAT(system.recorded(), ::testing::Not(::testing::Contains(::testing::StartsWith("openApp"))));
}

// The action answers once the open has ended, not when it is asked: a copy changed, held open for
// writing by a process, or gone since the rescan is refused by the check before the start, under an
// error of its own, the first two with the card's words as when the scan refused the copy, the last
// with the text the window shows; and a copy the system cannot start is no success either.
TEST_F(AppIntentsTest, OpenAnswersHowTheOpenEnded) {
    namespace copy = kestrin::Copy::Porvalis;
    const auto app = [&] { return platform::resolvedPath(install(alpha)); };
    const auto program = [](const fs::path& bundle) { return bundle / "Contents" / "MacOS" / "Sample"; };
    std::unique_ptr<support::WriteHolder> holder;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        bool opens;
        std::function<AppIntents::Result<std::string>(const fs::path&)> answer;
        bool busy = false;
    } cases[] = {
        {"unchanged", [](const fs::path&) {}, true, [](const fs::path&) { return "alpha"; }},
        {"changed",
         [&](const fs::path& bundle) { support::write(program(bundle), "#!/bin/sh\necho changed\n"); }, true,
         [](const fs::path& bundle) {
             return Failure{Failure::Kind::changed, copy::cardChangedCopyDetail(copy::place(bundle))};
         }},
        {"held open for writing",
         [&](const fs::path& bundle) {
             holder = std::make_unique<support::WriteHolder>(
                 program(bundle), support::WriteHolder::Way::mappingInAnotherProcess);
         },
         true,
         [](const fs::path& bundle) {
             return Failure{Failure::Kind::heldForWriting, copy::cardHeldCopyDetail(copy::place(bundle))};
         }},
        {"gone", [](const fs::path& bundle) { fs::remove_all(bundle); }, true,
         [](const fs::path& bundle) {
             return Failure{Failure::Kind::gone, copy::openRefused("alpha", copy::place(bundle), true)};
         }},
        {"not started by the system", [](const fs::path&) {}, false,
         [](const fs::path&) {
             return Failure{Failure::Kind::notOpened, copy::intentNotOpened("alpha")};
         }},
        {"its program busy", [](const fs::path&) {}, false,
         [](const fs::path&) {
             return Failure{Failure::Kind::notOpened, copy::openBusy("alpha")};
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bundle = app();
        model = makeModel();
        model->rescan();
        settle();
        ModelAccess::setCopies(*model, {{alpha, {{bundle, "1.0", "1", false, InstalledCopy::Trust::seal}}}});
        model->rebuildCards();
        c.change(bundle);
        system.opens = c.opens;
        system.busy = c.busy;
        std::optional<AppIntents::Result<std::string>> answer;
        intents.openApp(alpha, [&](auto result) { answer = std::move(result); });
        EXPECT_FALSE(answer) << "not before the seal has been checked";
        settle();
        EXPECT_EQ(answer, c.answer(bundle));
        if (c.busy) {
            EXPECT_THAT(system.recorded(), ::testing::Contains("refuseOpen " + copy::openBusy("alpha")));
        }
        holder.reset();
    }
    EXPECT_EQ(AppIntents::errorName(Failure::Kind::changed), "Error.Changed");
    EXPECT_EQ(AppIntents::errorName(Failure::Kind::heldForWriting), "Error.HeldForWriting");
    EXPECT_EQ(AppIntents::errorName(Failure::Kind::gone), "Error.Gone");
}

// The action is answered whatever becomes of the open: a copy another user can change now, or whose
// check does not answer, is refused under an error of its own with the text the window shows, and
// an open whose model goes away while the check before the start is under way is not left waiting.
TEST_F(AppIntentsTest, OpenIsAlwaysAnswered) {
    namespace copy = kestrin::Copy::Porvalis;
    auto held = std::make_shared<std::latch>(1);
    const struct {
        const char* name;
        std::shared_ptr<const StartCheck> check;
        std::function<void(const fs::path&)> change;
        bool modelGoes;
        std::function<AppIntents::Result<std::string>(const fs::path&)> answer;
    } cases[] = {
        {"others can change it", nullptr,
         [](const fs::path& bundle) {
             fs::permissions(bundle / "Contents", fs::perms::others_write, fs::perm_options::add);
         },
         false,
         [](const fs::path& bundle) {
             return Failure{Failure::Kind::othersCanChange,
                            copy::openOthersCanChange("alpha", copy::place(bundle))};
         }},
        {"the check does not answer",
         std::make_shared<StartCheck>(
             [held](const fs::path& bundle) {
                 held->wait();
                 return platform::judgeBundle(bundle);
             },
             platform::PlaceReader(platform::PlaceReader::disk(), std::chrono::milliseconds(20))),
         [](const fs::path&) {}, false,
         [](const fs::path& bundle) {
             return Failure{Failure::Kind::unanswered, copy::openUnanswered("alpha", bundle.parent_path())};
         }},
        {"the model goes away", nullptr, [](const fs::path&) {}, true,
         [](const fs::path&) {
             return Failure{Failure::Kind::notOpened, copy::intentNotOpened("alpha")};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        const auto bundle = platform::resolvedPath(install(alpha));
        test::ModelTest::startCheck = c.check;
        model = makeModel();
        model->rescan();
        settle();
        c.change(bundle);
        std::optional<AppIntents::Result<std::string>> answer;
        intents.openApp(alpha, [&](auto result) { answer = std::move(result); });
        EXPECT_FALSE(answer) << "not before the copy has been checked";
        if (c.modelGoes) model.reset();
        settle();
        EXPECT_EQ(answer, c.answer(bundle));
    }
    held->count_down();
    EXPECT_EQ(AppIntents::errorName(Failure::Kind::othersCanChange), "Error.OthersCanChange");
    EXPECT_EQ(AppIntents::errorName(Failure::Kind::unanswered), "Error.NotAnswering");
}

// A card that offers no Open is answered at once as the card says why: a copy that does not answer,
// or one refused as others can or could change it, under an error of its own in the card's words;
// every other case (not installed, installing, failed, offering an update) as not installed.
TEST_F(AppIntentsTest, OpenWithoutAnOpenOnTheCardAnswersItsReason) {
    const auto cardSays = [](Failure::Kind kind) {
        return [kind](const PorvalisModel& shown) {
            return Failure{kind, shown.cardView(alpha)->detailLine.value_or("")};
        };
    };
    const auto notInstalled = [](const PorvalisModel&) {
        return Failure{Failure::Kind::notInstalled, kestrin::Copy::Porvalis::intentNotInstalled("alpha")};
    };
    const auto withoutCopy = [&](const fs::path& bundle) {
        fs::remove_all(bundle);
        model->rescan();
        settle();
    };
    const struct {
        const char* name;
        std::function<void(const fs::path& bundle)> make;
        std::function<Failure(const PorvalisModel&)> answer;
    } cases[] = {
        {"its copy does not answer",
         [&](const fs::path&) {
             auto silent = *model->installedCopy(alpha);
             silent.answers = false;
             ModelAccess::setCopies(*model, {{alpha, {silent}}});
         },
         cardSays(Failure::Kind::unanswered)},
        {"refused, as others can change its copy",
         [&](const fs::path& bundle) {
             fs::permissions(bundle / "Contents", fs::perms::others_write, fs::perm_options::add);
             model->rescan();
             settle();
         },
         cardSays(Failure::Kind::othersCanChange)},
        {"not installed", withoutCopy, notInstalled},
        {"installing",
         [&](const fs::path& bundle) {
             withoutCopy(bundle);
             ModelAccess::setJob(*model, alpha, JobState::downloading(0.5));
         },
         notInstalled},
        {"failed",
         [&](const fs::path& bundle) {
             withoutCopy(bundle);
             ModelAccess::setFailure(*model, alpha, porvalis::Failure::install(InstallFailure::offline()));
         },
         notInstalled},
        {"offering an update",
         [&](const fs::path&) { ModelAccess::setUpdate(*model, alpha, UpdateStatus::available("2.0")); },
         notInstalled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root());
        const auto bundle = install(alpha);
        model = makeModel();
        model->rescan();
        settle();
        c.make(bundle);
        model->rebuildCards();
        system.clear();
        EXPECT_EQ(std::get<Failure>(openApp(alpha)), c.answer(*model));
        EXPECT_THAT(system.recorded(), ::testing::Not(::testing::Contains(::testing::StartsWith("openApp"))));
    }
}

TEST_F(AppIntentsTest, AppsFollowTheCardsOrder) {
    model = makeModel();
    using Apps = AppIntents::Apps;
    EXPECT_EQ(std::get<Apps>(intents.apps({beta, "com.quellmark.kestrin.gone", alpha})),
              (Apps{{alpha, "alpha"}, {beta, "beta"}}));
    EXPECT_EQ(std::get<Apps>(intents.suggestedApps()), (Apps{{alpha, "alpha"}, {beta, "beta"}}));
}

TEST_F(AppIntentsTest, CheckAnswersWhenTheCheckHasEnded) {
    model = makeModel();
    std::optional<AppIntents::Result<std::string>> checked;
    intents.checkForAppUpdates([&](auto result) { checked = result; });
    ASSERT_TRUE(runUntil([&] { return checked.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<std::string>(*checked));
    EXPECT_EQ(std::get<std::string>(*checked), "Everything is up to date.");
}

// Offline, or, when the site answered too slowly, slow.
TEST_F(AppIntentsTest, CheckSaysItFailedWhenTheCatalogCannotBeFetched) {
    setup.catalogURL = platform::Url::parse("https://quellmark.example/porvalis/catalog.json");
    const struct {
        const char* name;
        bool slow;
        std::string said;
    } cases[] = {
        {"offline", false, kestrin::Copy::Porvalis::barCheckFailed()},
        {"a slow site", true, kestrin::Copy::Porvalis::barCheckSlow()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model = makeModel();
        ModelAccess::loader(*model).fetch = [slow = c.slow](const platform::Url&,
                                                            std::stop_token) -> std::string {
            if (slow) throw platform::HttpError(platform::HttpError::Kind::timedOut, {});
            throw std::runtime_error("offline");
        };
        std::optional<AppIntents::Result<std::string>> checked;
        intents.checkForAppUpdates([&](auto result) { checked = result; });
        ASSERT_TRUE(runUntil([&] { return checked.has_value(); }));
        ASSERT_TRUE(std::holds_alternative<Failure>(*checked));
        EXPECT_EQ(std::get<Failure>(*checked), (Failure{Failure::Kind::offline, c.said}));
    }
}

TEST_F(AppIntentsTest, OpenAnswersFromTheLastScanWithoutScanningAgain) {
    model = makeModel();
    model->rescan();
    settle();
    // A copy put there since is seen by the next scan, not by the action.
    install(beta);
    const Failure notInstalled{Failure::Kind::notInstalled,
                               "beta isn't installed yet. Install it in Porvalis first."};
    EXPECT_EQ(openApp(beta), (AppIntents::Result<std::string>{notInstalled}));
    model->rescan();
    settle();
    EXPECT_EQ(openApp(beta), (AppIntents::Result<std::string>{"beta"}));
}

TEST_F(AppIntentsTest, AnUnknownIdIsQuotedUpToALength) {
    model = makeModel();
    const auto repeated = [](const std::string& text, std::size_t times) {
        std::string result;
        for (std::size_t i = 0; i < times; ++i) result += text;
        return result;
    };
    const std::string tail = " isn't an app of the box.";
    const struct {
        const char* name;
        std::string id;
        std::string quoted;
    } cases[] = {
        {"short", "com.quellmark.kestrin.gone", "com.quellmark.kestrin.gone"},
        {"at the length", std::string(AppIntents::quotedLength, 'x'),
         std::string(AppIntents::quotedLength, 'x')},
        {"20 MB", std::string(20 << 20, 'x'), std::string(AppIntents::quotedLength, 'x') + "…"},
        {"two-byte characters, cut between them", repeated("é", 3 * AppIntents::quotedLength),
         repeated("é", AppIntents::quotedLength) + "…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::get<Failure>(openApp(c.id)), (Failure{Failure::Kind::notInBox, c.quoted + tail}));
    }
}

TEST_F(AppIntentsTest, CheckAnswersOnceTheCheckRunningBeforeItHasEnded) {
    const auto feeds = scriptedUpdates();
    install(alpha);
    model = makeModel();
    model->rescan();
    settle();
    model->checkUpdates(true);  // the launch's check, asking Alpha's feed
    ASSERT_EQ(feeds->waitingProbes.size(), 1u);

    Checked checked;
    startCheck(checked);
    ASSERT_EQ(feeds->waitingProbes.size(), 2u);
    // The framework answers a probe of an app whose feed is being asked already at once, with
    // nothing found.
    auto second = std::move(feeds->waitingProbes.back());
    feeds->waitingProbes.pop_back();
    second.done(ProbeResult::none());
    settle();
    EXPECT_FALSE(checked) << "answered before the launch's check had ended";

    feeds->answerProbe(ProbeResult::found(UpdateStatus::available("2.0")));
    settle();
    ASSERT_TRUE(checked);
    EXPECT_EQ(std::get<std::string>(*checked), "An update is ready for alpha.");
}

TEST_F(AppIntentsTest, CheckThatCouldNotReachAFeedFails) {
    const auto feeds = scriptedUpdates();
    install(alpha);
    model = makeModel();
    Checked checked;
    startCheck(checked);
    feeds->answerProbes([](const std::string&) { return ProbeResult::offline(); });
    settle();
    ASSERT_TRUE(checked);
    EXPECT_EQ(
        std::get<Failure>(*checked),
        (Failure{Failure::Kind::offline, "Couldn't check for updates. Your computer seems to be offline."}));
}

TEST_F(AppIntentsTest, CheckNamesTheCardsWithAnUpdateInCardOrder) {
    const auto feeds = scriptedUpdates();
    shipped = [] { return test::catalogOf({alpha, beta, gamma, delta}); };
    for (const auto& id : {alpha, beta, gamma, delta}) install(id);
    model = makeModel();
    ModelAccess::setFeedNewer(*model, "9.0");  // the hub's own card, first
    Checked checked;
    startCheck(checked);
    // Beta is opened only, never updated, by the time the check reaches it; the update it had
    // found before stays on its card.
    ModelAccess::setOpenOnly(*model, {beta});
    ModelAccess::setUpdate(*model, beta, UpdateStatus::available("2.0"));
    feeds->answerProbes([](const std::string& id) {
        return id == gamma ? ProbeResult::none() : ProbeResult::found(UpdateStatus::available("2.0"));
    });
    settle();
    EXPECT_THAT(feeds->probed, ElementsAre(alpha, gamma, delta));
    ASSERT_TRUE(checked);
    EXPECT_EQ(std::get<std::string>(*checked), "3 updates are ready, for Porvalis, alpha, and delta.");
}

TEST_F(AppIntentsTest, ChecksWithinAMinuteOfTheLastOneShareItsAnswer) {
    using namespace std::chrono_literals;
    const auto feeds = scriptedUpdates();
    install(alpha);
    model = makeModel();
    Checked first, concurrent, soon, later;
    startCheck(first);
    startCheck(concurrent);
    ASSERT_EQ(feeds->waitingProbes.size(), 1u) << "a call while a check runs checks again";
    feeds->answerProbe(ProbeResult::found(UpdateStatus::available("2.0")));
    settle();
    const AppIntents::Result<std::string> ready{"An update is ready for alpha."};
    EXPECT_EQ(first, ready);
    EXPECT_EQ(concurrent, ready);

    scheduler->advance(59s);
    intents.checkForAppUpdates([&](auto result) { soon = result; });
    EXPECT_EQ(soon, ready) << "answered without checking";
    EXPECT_THAT(feeds->probed, ElementsAre(alpha));
    // A copy that stops answering meanwhile: its update is kept, and named by no answer.
    auto silent = *model->installedCopy(alpha);
    silent.answers = false;
    ModelAccess::setCopies(*model, {{alpha, {silent}}});
    model->rebuildCards();
    intents.checkForAppUpdates([&](auto result) { soon = result; });
    EXPECT_EQ(soon, (AppIntents::Result<std::string>{"Everything is up to date."}));
    EXPECT_THAT(feeds->probed, ElementsAre(alpha));

    scheduler->advance(1s);
    startCheck(later);
    EXPECT_THAT(feeds->probed, ElementsAre(alpha, alpha));
    feeds->answerProbe(ProbeResult::none());
    settle();
    EXPECT_EQ(later, (AppIntents::Result<std::string>{"Everything is up to date."}));
}

// A script retries once the network is back: a check that could not reach the feeds leaves no
// answer behind to be given again.
TEST_F(AppIntentsTest, AFailedCheckIsNotGivenAgain) {
    const auto feeds = scriptedUpdates();
    install(alpha);
    model = makeModel();
    Checked failed, retried;
    startCheck(failed);
    feeds->answerProbe(ProbeResult::offline());
    settle();
    ASSERT_TRUE(failed);
    ASSERT_TRUE(std::holds_alternative<Failure>(*failed));

    startCheck(retried);
    EXPECT_THAT(feeds->probed, ElementsAre(alpha, alpha));
    feeds->answerProbe(ProbeResult::found(UpdateStatus::available("2.0")));
    settle();
    EXPECT_EQ(retried, (AppIntents::Result<std::string>{"An update is ready for alpha."}));
}

}  // namespace
}  // namespace porvalis
