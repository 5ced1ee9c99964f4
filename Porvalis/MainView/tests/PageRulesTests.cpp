/*
 * Checks the rules that decide what the main view shows and where its links may lead. Page choice,
 * Esc, links and the tile's line are pure functions, so tables of inputs and expected results
 * cover them without a model. One test binds PageRules to a real model, to see that the steps back
 * change the model's state one at a time.
 */
#include "Porvalis/MainView/PageRules.h"

#include <gtest/gtest.h>

#include "Porvalis/MainView/MainCalls.h"
#include "Porvalis/MainView/TileLine.h"
#include "Porvalis/Model/tests/ModelFixture.h"

// The main view's page choice, Esc, link gate and the tile's line.
namespace porvalis {
namespace {

TEST(PageRules, TheDetailPageNeedsAnIdWithACard) {
    using Page = PageRules::Page;
    EXPECT_EQ(PageRules::page(std::nullopt, false), Page::grid);
    // An id alone is not enough: without a card there is nothing for the detail page to show.
    EXPECT_EQ(PageRules::page(std::string("a"), false), Page::grid);
    EXPECT_EQ(PageRules::page(std::string("a"), true), Page::detail);
}

TEST(PageRules, EscClosesTheViewerFirstThenTheDetailPage) {
    using Escape = PageRules::Escape;
    // Index 0 is a case of its own: a test of the number instead of the optional would take the
    // first picture for a closed viewer.
    const struct {
        const char* name;
        std::optional<int> shot;
        std::optional<std::string> detail;
        Escape expect;
    } cases[] = {
        {"viewer open", 2, "a", Escape::closeViewer},
        {"viewer index 0", 0, "a", Escape::closeViewer},
        {"detail page", std::nullopt, "a", Escape::leaveDetail},
        {"grid", std::nullopt, std::nullopt, Escape::nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageRules::escape(c.shot, c.detail), c.expect);
    }
}

// The test below needs a model, and GoogleTest does not let TEST and TEST_F share a suite, so it
// has its own name.
class PageRulesOnModel : public test::ModelTest {};

TEST_F(PageRulesOnModel, OnePressTakesOneStep) {
    shipped = [] { return test::catalogOf({"com.quellmark.kestrin.tally"}); };
    const auto model = makeModel();
    PageRules rules;
    rules.setModel(model.get());
    model->setDetail("com.quellmark.kestrin.tally");
    model->setShot(1);
    EXPECT_TRUE(rules.showsDetail());

    // The first step closes the viewer and keeps the detail page, the second leaves the page, and
    // the third finds nothing to do and returns false.
    EXPECT_TRUE(rules.stepBack());
    EXPECT_EQ(model->shot(), std::nullopt);
    EXPECT_TRUE(model->detail().has_value());
    EXPECT_TRUE(rules.stepBack());
    EXPECT_EQ(model->detail(), std::nullopt);
    EXPECT_FALSE(rules.stepBack());

    // An id without a card: the grid, with the way back.
    model->setDetail("com.quellmark.kestrin.gone");
    EXPECT_FALSE(rules.showsDetail());
    // onDetail() looks at the id alone, showsDetail() also asks for its card, so the two differ
    // here.
    EXPECT_TRUE(rules.onDetail());
}

TEST(MainCalls, OnlyWebLinksAndMailToTheSupportAddressGoOn) {
    const std::optional<QString> support = QStringLiteral("help@quellmark.example");
    // The right address does not suffice: a subject passes, but a cc would add a second recipient
    // and is refused. Web links need https and a host.
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://quellmark.example/velvik", true},
        {"mailto:help@quellmark.example?subject=Porvalis", true},
        {"mailto:someone@else.example", false},
        {"mailto:help@quellmark.example?cc=someone@else.example", false},
        {"http://quellmark.example/velvik", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:///no-host", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(MainCalls::mayOpen(QUrl(QString::fromUtf8(c.url)), support), c.opens);
    }
    // With no support address known, no mail link passes, not even the one accepted above.
    EXPECT_FALSE(MainCalls::mayOpen(QUrl("mailto:help@quellmark.example"), std::nullopt));
}

TEST(TileLine, TroubleShowsInFullElseTheDescriptionInThreeLines) {
    auto row = test::row("com.quellmark.kestrin.tally");
    row.line = "Counts things.";
    CardView calm;
    CardView trouble;
    trouble.warning = true;
    trouble.detailLine = "The download was damaged.";
    CardView troubleWithoutDetail;
    troubleWithoutDetail.warning = true;
    CardView detailWithoutWarning;
    detailWithoutWarning.detailLine = "Not shown.";
    // The warning flag decides, not the detail line. A warning without detail falls back to the
    // description but keeps its colouring flag and has no line limit; a detail line without a
    // warning is ignored.
    const struct {
        const char* name;
        CardView view;
        TileLine expect;
    } cases[] = {
        {"calm", calm, {"Counts things.", false, 3}},
        {"trouble", trouble, {"The download was damaged.", true, std::nullopt}},
        {"trouble without detail", troubleWithoutDetail, {"Counts things.", true, std::nullopt}},
        {"detail line without warning", detailWithoutWarning, {"Counts things.", false, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tileLine(c.view, row), c.expect);
    }
}

}  // namespace
}  // namespace porvalis
