#include "Porvalis/App/AppIntents.h"

#include <gmock/gmock.h>

#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis {
namespace {

using ::testing::ElementsAre;
using Failure = AppIntents::Failure;
const std::string alpha = "com.quellmark.kestrin.alpha";
const std::string beta = "com.quellmark.kestrin.beta";

class AppIntentsTest : public test::ModelTest {
protected:
    std::unique_ptr<PorvalisModel> model;
    AppIntents intents{[this] { return model.get(); }};

    AppIntentsTest() {
        shipped = [] { return test::catalogOf({alpha, beta}); };
    }

    // The answer to OpenApp, once the model's work has run.
    AppIntents::Result<std::string> openApp(const std::string& id) {
        std::optional<AppIntents::Result<std::string>> answer;
        intents.openApp(id, [&](AppIntents::Result<std::string> result) { answer = std::move(result); });
        settle();
        EXPECT_TRUE(answer);
        return answer.value_or(Failure{Failure::Kind::notReady, "no answer"});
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

}  // namespace
}  // namespace porvalis
