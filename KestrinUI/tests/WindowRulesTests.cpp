#include <gtest/gtest.h>

#include <QQuickItem>
#include <optional>

#include "KestrinUI/Windows/EscapeRule.h"
#include "KestrinUI/Windows/HostedPanel.h"
#include "KestrinUI/Windows/WindowHeight.h"
#include "KestrinUI/Windows/WindowRules.h"

// The glass window's pure rules: which key closes it, how it follows its content's height, how
// large a hosted panel is.
namespace {

using kestrin::ui::EscapeRule;
using kestrin::ui::HostedPanel;
using kestrin::ui::WindowHeight;

TEST(EscapeRule, OnlyEscapeWithoutModifiersCloses) {
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        {"escape", Qt::Key_Escape, Qt::NoModifier, true},
        // Caps Lock is no Qt modifier: the event carries none.
        {"escape with caps lock on", Qt::Key_Escape, Qt::NoModifier, true},
        {"shift", Qt::Key_Escape, Qt::ShiftModifier, false},
        {"ctrl", Qt::Key_Escape, Qt::ControlModifier, false},
        {"alt", Qt::Key_Escape, Qt::AltModifier, false},
        {"meta", Qt::Key_Escape, Qt::MetaModifier, false},
        {"keypad", Qt::Key_Escape, Qt::KeypadModifier, false},
        {"another key", Qt::Key_Q, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeRule::closes(c.key, c.modifiers), c.closes);
    }
}

TEST(WindowHeight, FollowsTheContentKeepingTheTop) {
    const QRectF screen(0, 25, 1280, 775);
    const struct {
        const char* name;
        QRectF frame;
        double height;
        std::optional<QRectF> available;
        bool resizable;
        std::optional<QRectF> expect;
    } cases[] = {
        {"300.2 grows 280 to 301", {100, 200, 640, 280}, 300.2, screen, false, QRectF(100, 200, 640, 301)},
        {"301 stays for 300.2", {100, 200, 640, 301}, 300.2, screen, false, std::nullopt},
        {"shrinks, top kept", {100, 200, 640, 420}, 260, screen, false, QRectF(100, 200, 640, 260)},
        {"near the bottom: moved up to stay inside",
         {100, 600, 640, 100},
         300,
         screen,
         false,
         QRectF(100, 500, 640, 300)},
        {"taller than the screen: cut, top inside",
         {100, 200, 640, 420},
         2000,
         screen,
         false,
         QRectF(100, 25, 640, 775)},
        {"no screen: no limit, no clamping",
         {100, 200, 640, 280},
         2000,
         std::nullopt,
         false,
         QRectF(100, 200, 640, 2000)},
        {"resizable never follows", {100, 200, 640, 280}, 300, screen, true, std::nullopt},
        {"zero height ignored", {100, 200, 640, 280}, 0, screen, false, std::nullopt},
        {"negative height ignored", {100, 200, 640, 280}, -5, screen, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowHeight::follow(c.frame, c.height, c.available, c.resizable), c.expect);
    }
}

TEST(HostedPanel, FittingSizeRoundsUpWithAFloor) {
    QQuickItem empty;
    EXPECT_EQ(HostedPanel::fittingSize(&empty), QSizeF(100, 60));
    EXPECT_EQ(HostedPanel::fittingSize(nullptr), QSizeF(100, 60));
    QQuickItem wide;
    wide.setImplicitWidth(320.2);
    wide.setImplicitHeight(40);
    EXPECT_EQ(HostedPanel::fittingSize(&wide), QSizeF(321, 60));
    wide.setImplicitWidth(80);
    wide.setImplicitHeight(200.5);
    EXPECT_EQ(HostedPanel::fittingSize(&wide), QSizeF(100, 201));
}

TEST(WindowRules, FooterPadsAtLeast18AndDotsDropTheSpringWhenReduced) {
    EXPECT_EQ(kestrin::ui::WindowRules::footerPadding(10), 18);
    EXPECT_EQ(kestrin::ui::WindowRules::footerPadding(24), 24);
    const kestrin::ui::WindowRules rules;
    EXPECT_TRUE(rules.stepDotsSpring(true).isNull());
    EXPECT_GT(rules.stepDotsSpring(false).toMap().value("duration").toInt(), 0);
}

}  // namespace
