/*
 * Drives PorvalisModel's catalog loads and checks what each leaves behind: the catalog shown, the
 * flags for a catalog too new, the rescan, the screenshot refresh and the outcome of an update
 * check. A request only queues work; settle() lets that work run, and scheduler->advance() moves
 * the clock on which the one-minute limit between fetches depends. A test therefore changes setup,
 * shipped or the loader's fetch first, then asks for a load, settles and looks. Three sources can
 * supply the catalog: a fetched copy, the last good copy on disk and the shipped one. One test
 * swaps in a real background thread, since a stop request can only be seen by a fetch that is
 * already running.
 */
#include <gmock/gmock.h>

#include <QSignalSpy>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <stdexcept>

#include "Platform/Log/LogStore.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "Porvalis/Model/tests/SampleIds.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Text/HubCopy.h"
#include "tests/support/TestSite.h"

namespace porvalis {
namespace {

using namespace std::chrono_literals;
using test::catalogText;
using test::idsOf;
using ::testing::ElementsAre;

using test::ids::tally;

// Gives the setup a catalog address before a test makes its model. Tests that need another
// address, or none, change it ahead of makeModel().
class CatalogLoading : public test::ModelTest {
protected:
    CatalogLoading() {
        setup.catalogURL = platform::Url::parse("https://quellmark.example/porvalis/catalog.json");
    }

    // A model whose loader fetches through `fetch`, counted.
    std::unique_ptr<PorvalisModel> makeFetchingModel(std::function<std::string(int call)> fetch) {
        // The loader's fetch is replaced after the model is made, so a test must call this before
        // it asks for a load. The counter goes up before `fetch` runs: the first call gets 1, and
        // a fetch that throws is counted too.
        auto model = makeModel();
        ModelAccess::loader(*model).fetch = [this, fetch = std::move(fetch)](const platform::Url&,
                                                                             std::stop_token) {
            return fetch(++fetches);
        };
        return model;
    }

    // Replaces the whole last good file. The stream is a temporary, so the text is flushed and the
    // file closed by the end of the statement, before a load can read it.
    void writeLastGood(const std::string& text) {
        std::filesystem::create_directories(setup.lastGood.parent_path());
        std::ofstream(setup.lastGood) << text;
    }

    // Belongs to the fixture, not to a model: a test that makes several models and relies on the
    // call number has to set it back to 0.
    int fetches = 0;
};

// The clock stands 59 s after the first load at the forced one, and 60 s after it at the last: the
// limit is still in force at 59 and over at exactly 60.
TEST_F(CatalogLoading, AForcedLoadWithinAMinuteFetchesNothingButReplacesTheCatalogAndRescans) {
    const auto model = makeFetchingModel([](int) { return catalogText({tally}); });
    model->loadCatalog(false, false);
    settle();
    EXPECT_EQ(idsOf(model->catalog()), std::vector<std::string>{tally});

    scheduler->advance(59s);
    // A catalog that no source holds, so finding tally again proves that the forced load put a
    // catalog in place even without a fetch.
    ModelAccess::setCatalog(*model, test::catalogOf({"com.quellmark.kestrin.stale"}));
    install(tally);
    // Drops what was recorded so far, so that runningAsked() counts the forced load's rescan
    // alone.
    system.clear();
    bool done = false;
    model->loadCatalog(true, true, [&] { done = true; });
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(idsOf(model->catalog()), std::vector<std::string>{tally});
    EXPECT_EQ(runningAsked(), 1u);
    ASSERT_TRUE(model->card(tally));
    EXPECT_TRUE(model->card(tally)->installed);

    scheduler->advance(1s);
    model->loadCatalog(true, false);
    settle();
    EXPECT_EQ(fetches, 2);
}

// The support report carries this run's log, so an ordinary run leaves a line there too.
TEST_F(CatalogLoading, ALoadedCatalogIsLoggedForTheReport) {
    // One app and two, because the log line changes between "app" and "apps".
    const struct {
        std::vector<std::string> ids;
        const char* expect;
    } cases[] = {
        {{tally}, "catalog: 1 app from the fetched copy"},
        {{tally, "com.quellmark.kestrin.other"}, "catalog: 2 apps from the fetched copy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        const auto model = makeFetchingModel([&](int) { return catalogText(c.ids); });
        model->loadCatalog(false, false);
        settle();
        // The log store is shared by the whole process, so the second round still finds the first
        // round's entries. Only the newest one belongs to the load just made.
        const auto entries = platform::LogStore::shared().entries(test::hubBundleId);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().message, c.expect);
    }
}

TEST_F(CatalogLoading, ACatalogTooNewGivesTheShippedOneWithBothFlagsAndNoScreenshotRefresh) {
    // With 99 as its second argument catalogText gives a catalog that the model turns down, so
    // tally must not show although the fetch itself succeeded.
    const auto model = makeFetchingModel([](int) { return catalogText({tally}, 99); });
    // Connected before the load, so that the count covers the whole of it: the flag is announced
    // once, not once for each step that touches it.
    QSignalSpy newer(model.get(), &PorvalisModel::newerPorvalisChanged);
    model->loadCatalog(false, false);
    settle();
    EXPECT_EQ(idsOf(model->catalog()), std::vector<std::string>{"com.quellmark.kestrin.shipped"});
    EXPECT_TRUE(model->catalogNewer());
    EXPECT_TRUE(model->newerPorvalis());
    EXPECT_EQ(newer.count(), 1);
    EXPECT_FALSE(ModelAccess::shotsRunning(*model));
    EXPECT_EQ(model->shotsRevision(), 0);
}

// The slow first load fetched once; a request made meanwhile, whose own fetch would fail, must not
// lay the older last good copy over the fresh catalog, nor forget the fetch time or the newer flag.
TEST_F(CatalogLoading, ARequestDuringASlowFetchDoesNotUndoIt) {
    // The second request must leave both outcomes of the first alone: a fetched catalog in use,
    // and the shipped one shown because the fetched one was too new.
    const struct {
        const char* name;
        std::string fetched;
        std::vector<std::string> shown;
        bool newer;
    } cases[] = {
        {"fresh catalog", catalogText({tally}), {tally}, false},
        {"catalog too new", catalogText({tally}, 99), {"com.quellmark.kestrin.shipped"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An id found nowhere else: if the second request fell back to the file, "older" would
        // turn up in `seen` or in the catalog.
        writeLastGood(catalogText({"com.quellmark.kestrin.older"}));
        // The fake fetch throws from call 2 on. Without the reset the second case's first fetch
        // would be call 2 and fail, and the case would test something else.
        fetches = 0;
        const auto model = makeFetchingModel([&](int call) -> std::string {
            if (call > 1) throw std::runtime_error("offline");
            return c.fetched;
        });
        // The fetch runs only after the clock has moved 5 s, yet lastFetch() must equal this time:
        // the minute counts from the request, not from the moment the fetch got its turn.
        const auto started = scheduler->now();
        std::vector<std::vector<std::string>> seen;
        // Each completion notes the catalog as it stands when called, so `seen` shows what both
        // callers found and not just the final state.
        model->loadCatalog(false, true, [&] { seen.push_back(idsOf(model->catalog())); });
        // The first load's fetch has not run yet when the second request comes.
        scheduler->advance(5s);
        model->loadCatalog(false, true, [&] { seen.push_back(idsOf(model->catalog())); });
        settle();

        EXPECT_EQ(fetches, 1);
        EXPECT_THAT(seen, ElementsAre(c.shown, c.shown));
        EXPECT_EQ(idsOf(model->catalog()), c.shown);
        EXPECT_EQ(model->newerPorvalis(), c.newer);
        EXPECT_EQ(ModelAccess::loader(*model).lastFetch(), started);
    }
}

// The first request starts a load; the three after it, with different flags, wait and share a
// second load. Their completions run in the order of the requests, after the first one's.
TEST_F(CatalogLoading, RequestsDuringALoadJoinIntoOneForcedLoadAndEachCompletionRunsOnce) {
    // With one app installed, each rescan asks once whether it is running, which lets
    // runningAsked() stand for the number of rescans.
    install(tally);
    const auto model = makeFetchingModel([](int) { return catalogText({tally}); });
    std::vector<std::string> completions;
    model->loadCatalog(false, false, [&] { completions.push_back("first"); });
    scheduler->advance(60s);
    model->loadCatalog(false, false, [&] { completions.push_back("second"); });
    model->loadCatalog(true, false, [&] { completions.push_back("third"); });
    model->loadCatalog(false, true, [&] { completions.push_back("fourth"); });
    // Neither load has done its work yet, so clearing here keeps both rescans in the count.
    system.clear();
    settle();

    EXPECT_THAT(completions, ElementsAre("first", "second", "third", "fourth"));
    // Two loads, each followed by one rescan; the joined one was forced, so a minute on it fetched.
    EXPECT_EQ(runningAsked(), 2u);
    EXPECT_EQ(fetches, 2);
}

// Going, the model asks its background work to stop: a fetch that would hang holds no thread.
TEST_F(CatalogLoading, AFetchUnderWayIsAskedToStopWhenTheModelGoes) {
    // Declared before the model, so it outlives the work the model hands it. The fetch needs a
    // thread of its own here: run in the test's thread, it would block before the model could be
    // destroyed.
    platform::SerialQueue threads{platform::SerialQueue::Runs::onOwnThread};
    auto withThreads = runtime();
    withThreads.background = threads.executor();
    // Built directly rather than through makeModel(), so that the changed runtime can be passed
    // in.
    auto model =
        std::make_unique<PorvalisModel>(context, setup, updates, system.calls(), withThreads, shipped);
    // The fetch holds this and `stopped` by reference and may still run after the model is gone,
    // which is why the test drains the queue before it ends. set_value() may be called only once,
    // so the load has to fetch exactly once.
    std::promise<void> fetching;
    bool stopped = false;
    ModelAccess::loader(*model).fetch = [&](const platform::Url&, std::stop_token stop) -> std::string {
        fetching.set_value();
        std::mutex lock;
        // Nobody notifies it and the predicate stays false, so just two things end the wait: the
        // stop request or the 30 s limit. The _any variant is needed because its wait_for takes a
        // stop token.
        std::condition_variable_any never;
        std::unique_lock hold(lock);
        // Bounded only so that a missing stop request fails the test instead of hanging it.
        never.wait_for(hold, stop, 30s, [] { return false; });
        stopped = stop.stop_requested();
        throw std::runtime_error("stopped");
    };
    model->loadCatalog(true, false);
    // Without this wait the model could go before the fetch had begun, and there would be no
    // running fetch to stop.
    fetching.get_future().wait();
    model.reset();
    // Waits for the fetch to finish; only then has `stopped` been written and may be read here.
    threads.drain();
    EXPECT_TRUE(stopped);
}

// Alpha's refresh is held back while the catalog changes to beta and then to gamma. The two later
// loads must not queue a refresh each: one more follows, for the catalog in place by then, so
// beta's image is never asked for.
TEST_F(CatalogLoading, TwoLoadsDuringAScreenshotRefreshGiveOneMoreRefreshForTheLastCatalog) {
    support::TestSite site;
    Net::session().configure(site.settings());
    setup.catalogURL = support::TestSite::url("/porvalis/catalog.json");
    // No verdict yet, which keeps the first refresh waiting while the other loads come in.
    shotsVerdict = std::nullopt;
    const auto shotPath = [](const std::string& app) {
        return "/static/porvalis/shots/" + app + "/1/main.png";
    };
    // Besides making the catalog text, it has the site serve the app's image. Each app has its own
    // path, so the hits tell which catalogs were refreshed.
    const auto catalogFor = [&](const std::string& app) {
        site.serve(shotPath(app), "image of " + app);
        const nlohmann::json shot = {{"name", "main"},
                                     {"dark", support::TestSite::url(shotPath(app)).absoluteString()},
                                     {"darkSha256", std::string(64, 'a')}};
        return catalogText({"com.quellmark.kestrin." + app}, 1, {{"screenshots", {shot}}});
    };
    site.serve("/porvalis/catalog.json", catalogFor("alpha"));
    const auto model = makeModel();
    QSignalSpy revisions(model.get(), &PorvalisModel::shotsRevisionChanged);

    model->loadCatalog(false, false);
    settle();
    EXPECT_TRUE(ModelAccess::shotsRunning(*model));  // waiting for the network's first verdict
    // The clock has not moved since the first load, so these loads do not fetch and take the last
    // good copy instead. The site still serves alpha's catalog; gamma showing afterwards proves
    // where it came from.
    for (const char* app : {"beta", "gamma"}) {
        writeLastGood(catalogFor(app));
        model->loadCatalog(false, false);
        settle();
    }
    EXPECT_EQ(idsOf(model->catalog()), std::vector<std::string>{"com.quellmark.kestrin.gamma"});

    shotsVerdict = true;
    // The waiting refresh looks for the verdict again as time passes; 100 ms is enough for it to
    // notice.
    scheduler->advance(100ms);
    settle();
    EXPECT_EQ(site.hits(shotPath("alpha")), 1);
    EXPECT_EQ(site.hits(shotPath("beta")), 0);
    EXPECT_EQ(site.hits(shotPath("gamma")), 1);
    // One step for alpha's refresh and one for gamma's.
    EXPECT_EQ(model->shotsRevision(), 2);
    EXPECT_EQ(revisions.count(), 2);
    EXPECT_FALSE(ModelAccess::shotsRunning(*model));
}

// The verdict never comes. At 1900 ms the refresh still waits; at 1900 + 100 = 2000 ms it goes
// ahead without one and the revision rises to 1.
TEST_F(CatalogLoading, WithoutAVerdictTheRefreshWaitsTwoSecondsAtMost) {
    shotsVerdict = std::nullopt;
    const auto model = makeFetchingModel([](int) { return catalogText({tally}); });
    model->loadCatalog(false, false);
    settle();
    scheduler->advance(1900ms);
    settle();
    EXPECT_EQ(model->shotsRevision(), 0);
    scheduler->advance(100ms);
    settle();
    EXPECT_EQ(model->shotsRevision(), 1);
}

TEST_F(CatalogLoading, AKeyWindowRescansAndPassesTheGateOnlyWhenCheckingOnOpening) {
    install(tally);
    // Nothing is loaded before the window becomes key, so the shipped catalog has to list the
    // installed app for the rescan to ask about it.
    shipped = [] { return test::catalogOf({tally}); };
    for (const bool checkOnOpen : {true, false}) {
        SCOPED_TRACE(checkOnOpen);
        const auto model = makeModel();
        model->setCheckOnOpen(checkOnOpen);
        system.clear();
        // The model is told this time and must keep the same value as its last probe when it
        // checks on opening. A fresh model in each round means that the other round can expect no
        // probe at all.
        const auto at = scheduler->now();
        bool done = false;
        model->windowBecameKey(at, [&] { done = true; });
        EXPECT_FALSE(done) << "the rescan is applied in a later turn";
        settle();
        EXPECT_TRUE(done);
        EXPECT_EQ(runningAsked(), 1u);
        EXPECT_EQ(ModelAccess::lastProbe(*model), checkOnOpen ? std::optional(at) : std::nullopt);
    }
}

TEST_F(CatalogLoading, AFailedFetchFailsTheChecksUntilAFetchSucceeds) {
    namespace Hub = kestrin::Copy::Porvalis;
    // Captured by reference, so the same model goes from failing to succeeding when the test flips
    // it.
    bool online = false;
    const auto model = makeFetchingModel([&](int) -> std::string {
        if (!online) throw std::runtime_error("offline");
        return catalogText({tally});
    });
    // With no last good copy written and the fetch failing, the shipped catalog is what remains,
    // and the bar offers to check again.
    model->loadCatalog(false, true);
    settle();
    EXPECT_EQ(idsOf(model->catalog()), std::vector<std::string>{"com.quellmark.kestrin.shipped"});
    EXPECT_TRUE(model->updatesFailed());
    EXPECT_EQ(model->bar(), (GridLogic::Bar{Hub::barCheckFailed(), GridLogic::BarButton::checkAgain()}));
    EXPECT_EQ(model->statusLine(), Hub::barCheckFailed());

    // A check within the minute fetches nothing: the catalog is still the fallback.
    model->checkAppUpdatesNow();
    settle();
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(model->updatesFailed());

    online = true;
    // The failed attempt started the minute as a successful one would; only after 60 s may the
    // check fetch again, and its success clears the failure.
    scheduler->advance(60s);
    model->checkAppUpdatesNow();
    settle();
    EXPECT_EQ(fetches, 2);
    EXPECT_FALSE(model->updatesFailed());
    EXPECT_EQ(model->statusLine(), Hub::header(0, 0));
}

TEST_F(CatalogLoading, WithoutACatalogAddressTheCheckDoesNotFail) {
    // Cleared before the model is made. With nowhere to fetch from, the check still records its
    // time and does not count as failed, unlike a fetch that throws.
    setup.catalogURL.reset();
    const auto model = makeModel();
    model->checkAppUpdatesNow();
    settle();
    EXPECT_TRUE(model->updatesCheckedAt());
    EXPECT_FALSE(model->updatesFailed());
}

}  // namespace
}  // namespace porvalis
