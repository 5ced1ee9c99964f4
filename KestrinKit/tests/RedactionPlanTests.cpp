/*
 * Checks the plan that collects what to redact: rectangles marked on pages and terms to search
 * for. Marks and terms are filtered as they are added, and the plan is empty only when it holds
 * neither. Matching folds both the terms and the text before comparing.
 */
#include "KestrinKit/Documents/RedactionPlan.h"

#include <gtest/gtest.h>

namespace {

using kestrin::RedactionPlan;
using MarkRect = RedactionPlan::Rect;

TEST(RedactionPlan, Marks) {
    RedactionPlan plan;
    EXPECT_TRUE(plan.isEmpty());
    // A mark under one unit in either direction is ignored, as is the null rectangle; 1 by 1 is
    // the smallest kept here.
    plan.addMark(3, {0, 0, 0.5, 10});
    plan.addMark(3, {0, 0, 10, 0.5});
    plan.addMark(3, MarkRect::null());
    EXPECT_TRUE(plan.isEmpty());

    plan.addMark(3, {0, 0, 1, 1});
    // A negative width is stored as given, and its extent of 5 is what counts as size.
    plan.addMark(1, {10, 10, -5, 3});
    plan.addMark(3, {5, 5, 20, 20});
    ASSERT_EQ(plan.marks.size(), 3u);
    EXPECT_EQ(plan.marks[1].box.width, -5);
    EXPECT_EQ(plan.pages(), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(plan.boxes(3), (std::vector<MarkRect>{{0, 0, 1, 1}, {5, 5, 20, 20}}));
    EXPECT_TRUE(plan.boxes(2).empty());

    const auto before = plan;
    // Indexes run from 0 to 2 here, so -1 and 3 are out of range and change nothing.
    plan.removeMark(-1);
    plan.removeMark(3);
    EXPECT_EQ(plan, before);
    plan.removeMark(0);
    EXPECT_EQ(plan.pages(), (std::vector<std::int64_t>{1, 3}));
    plan.clear();
    EXPECT_TRUE(plan.isEmpty());
}

TEST(RedactionPlan, RectanglesCompareAsCoreGraphicsDoes) {
    // A width of -5 from x = 10 covers 5 to 10, the same area as the second rectangle.
    EXPECT_EQ((MarkRect{10, 10, -5, 3}), (MarkRect{5, 10, 5, 3}));
    EXPECT_EQ(MarkRect::null(), MarkRect::null());
    EXPECT_FALSE(MarkRect::null() == (MarkRect{0, 0, 0, 0}));
}

TEST(RedactionPlan, TermsAreTrimmedAndDistinctAfterFolding) {
    RedactionPlan plan;
    plan.addTerm("  Smith ");
    plan.addTerm("smith");
    plan.addTerm("SMITH");
    plan.addTerm(" \n\t\r\n ");
    EXPECT_EQ(plan.terms, (std::vector<std::string>{"Smith"}));
    // Removal needs the exact stored spelling, unlike adding, where "smith" counted as a duplicate
    // of "Smith".
    plan.removeTerm("smith");
    EXPECT_EQ(plan.terms.size(), 1u);
    plan.removeTerm("Smith");
    EXPECT_TRUE(plan.isEmpty());
}

TEST(RedactionPlan, MatchingFoldsCaseDiacriticsAndWidth) {
    RedactionPlan plan;
    // Without terms nothing matches, so cleanedInfo returns its input unchanged.
    EXPECT_FALSE(plan.matches("anything"));
    EXPECT_TRUE(plan.containsNoTerm("anything"));
    const std::map<std::string, std::string> info{{"Author", "Ren\u00e9e Smith"}, {"Title", "Report"}};
    EXPECT_EQ(plan.cleanedInfo(info), info);

    plan.addTerm("ren\u00e9e");
    plan.addTerm("\uff21\uff23\uff2d\uff25");  // full-width ACME
    const struct {
        const char* text;
        bool matches;
    } cases[] = {
        {"Renee Smith", true}, {"RENE\u0301E", true}, {"the acme company", true},
        {"Acm", false},        {"Report", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(plan.matches(c.text), c.matches);
        EXPECT_EQ(plan.containsNoTerm(c.text), !c.matches);
    }
    // The whole Author entry goes, not just the matching word.
    EXPECT_EQ(plan.cleanedInfo(info), (std::map<std::string, std::string>{{"Title", "Report"}}));

    RedactionPlan accented;
    accented.addTerm("Rene");
    EXPECT_TRUE(accented.matches("Ren\u00e9"));
    EXPECT_EQ(RedactionPlan::fold("\uff21\u00c9\u00df"), "aess");
}

}  // namespace
