/*
 * Checks what a finished card counts and copies when items were skipped, and that copying replaces
 * the clipboard. Script values stand in for what QML would pass: a list of items and, optionally,
 * an object that speaks for all of them.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMimeData>

#include "KestrinUI/FlowShell/DoneCardRules.h"
#include "KestrinUI/FlowShell/Pasteboard.h"

namespace {

using kestrin::ui::DoneCardRules;

class DoneCardRulesTest : public ::testing::Test {
protected:
    QJSValue evaluate(const QString& script) { return engine.evaluate(script); }
    QVariantList list(const QString& script) { return evaluate(script).toVariant().toList(); }

    // Values made by evaluate belong to this engine, so it has to live as long as they do.
    QJSEngine engine;
};

TEST_F(DoneCardRulesTest, ListedItemsGiveTheTotalAndTheLines) {
    const auto skipped = list(
        "[{name: 'a.txt', reason: 'in use'}, {name: 'b', reason: 'locked'},"
        " {name: 'c: d', reason: ''}]");
    // A default QJSValue is undefined, which makes the rules fall back to the list itself.
    const QJSValue none;
    EXPECT_EQ(DoneCardRules::total(skipped, none), 3);
    EXPECT_EQ(DoneCardRules::copyText(skipped, none), "a.txt: in use\nb: locked\nc: d: ");
    EXPECT_EQ(DoneCardRules::copyText({}, none), "");
}

TEST_F(DoneCardRulesTest, AllSkippedGivesItsCountAndItsTextVerbatim) {
    const auto skipped = list("[{name: 'a', reason: 'x'}, {name: 'b', reason: 'y'}]");
    // The outer parentheses make the script an object rather than a block. Its count of 250 wins
    // over the two listed items.
    const auto all = evaluate("({count: 250, copy: () => 'every one of them\\n'})");
    EXPECT_EQ(DoneCardRules::total(skipped, all), 250);
    EXPECT_EQ(DoneCardRules::copyText(skipped, all), "every one of them\n");
}

// Copy leaves only its plain text on the clipboard, whatever the clipboard held.
TEST(Pasteboard, ReplacesWhatTheClipboardHeldWithPlainText) {
    auto* clipboard = QGuiApplication::clipboard();
    auto* held = new QMimeData;
    held->setHtml("<b>held</b>");
    held->setText("held");
    clipboard->setMimeData(held);
    kestrin::ui::Pasteboard board(clipboard, nullptr);
    board.clearContents();
    board.setString("a.txt: in use");
    EXPECT_EQ(clipboard->text(), "a.txt: in use");
    EXPECT_FALSE(clipboard->mimeData()->hasHtml());
}

}  // namespace
