/*
 * Tests a picker that covers each screen with an overlay and hands a callback one optional
 * rectangle. pick() opens the overlays, begin() and end() or cancel() finish the pick, and the
 * overlays close before the answer is given. An empty answer follows as a queued call, while a
 * rectangle waits a settling time so that the overlays are gone. The tests drive this by direct
 * calls, by simulated Qt events and by real X input.
 */
#include "KestrinUI/AreaPicker/AreaSelector.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "KestrinUI/AreaPicker/SelectionCanvas.h"
#include "KestrinUI/AreaPicker/SelectionOverlay.h"
#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::ui::AreaSelector;

// Keeps every answer in order, so a second or a missing one shows up. The callback holds this
// object's address, so the object must stay in place while an answer is due.
struct Answers {
    std::vector<std::optional<QRectF>> got;
    AreaSelector::Done done() {
        return [this](std::optional<QRectF> rect) { got.push_back(rect); };
    }
};

const AreaSelector::Look look{QColor(255, 0, 128), "Drag over the numbers"};

TEST(AreaSelector, AClickAnswersNothingAtOnceAndLateEventsChangeNothing) {
    AreaSelector selector;
    Answers answers;
    selector.pick(look, answers.done());
    ASSERT_EQ(selector.overlays().size(), static_cast<std::size_t>(QGuiApplication::screens().size()));
    selector.begin({100, 100});
    selector.end({100, 100});
    EXPECT_TRUE(answers.got.empty()) << "not while the event that ended the pick is delivered";
    // Delivers only the calls queued for the selector and does not run the event loop, so an
    // answer that depended on a running timer would not arrive here.
    QCoreApplication::sendPostedEvents(&selector, QEvent::MetaCall);
    EXPECT_EQ(answers.got, (std::vector<std::optional<QRectF>>{std::nullopt})) << "no wait without a result";
    EXPECT_TRUE(selector.overlays().empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // No pick is open any more. At 290 by 290 this drag would be large enough for an answer if one
    // were.
    selector.begin({10, 10});
    selector.end({300, 300});
    selector.cancel();
    // A precise timer due after a late answer would be: Qt fires due timers in order, so once it
    // has fired, any answer the late events had scheduled would have come.
    bool past = false;
    QTimer::singleShot(AreaSelector::settle + std::chrono::milliseconds(10), Qt::PreciseTimer, &selector,
                       [&] { past = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return past; }, 5000));
    EXPECT_EQ(answers.got.size(), 1u);
}

TEST(AreaSelector, ASecondPickAnswersNothingAndTheFirstGoesOn) {
    AreaSelector selector;
    Answers first;
    Answers second;
    selector.pick(look, first.done());
    selector.pick(look, second.done());
    // The refused pick is answered inside pick() itself, before any queued call is delivered.
    EXPECT_EQ(second.got, (std::vector<std::optional<QRectF>>{std::nullopt}));
    EXPECT_TRUE(selector.picking());
    selector.cancel();
    QCoreApplication::sendPostedEvents(&selector, QEvent::MetaCall);
    EXPECT_EQ(first.got, (std::vector<std::optional<QRectF>>{std::nullopt}));
}

// Real mouse and key events on the overlay window.
TEST(AreaSelector, ADragOnTheOverlayAnswersAfterTheOverlaysClose) {
    AreaSelector selector;
    Answers answers;
    selector.pick(look, answers.done());
    // The selector owns the overlay. The pointer must not be used after the release below, which
    // empties the list.
    auto* overlay = selector.overlays().front().get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Mouse positions are relative to the window but the answer is in global coordinates, so the
    // corner is noted while the overlay still exists.
    const auto origin = overlay->geometry().topLeft();

    QTest::mousePress(overlay, Qt::LeftButton, {}, {200, 150});
    QTest::mouseMove(overlay, {260, 190});
    EXPECT_FALSE(overlay->canvas().showsHint());
    EXPECT_EQ(overlay->canvas().selection(), QRectF(200, 150, 60, 40));
    // Started before the release, so the measured time cannot come out shorter than the real wait.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, {260, 190});
    EXPECT_TRUE(selector.overlays().empty());
    EXPECT_TRUE(answers.got.empty()) << "a result waits for the overlays to go";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.got.empty(); }, 5000));
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_EQ(answers.got.front(), QRectF(origin.x() + 200, origin.y() + 150, 60, 40));
}

TEST(AreaSelector, EscapeAndRightClickCancel) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape" : "right click");
        AreaSelector selector;
        Answers answers;
        selector.pick(look, answers.done());
        auto* overlay = selector.overlays().front().get();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay));
        if (escape) {
            QTest::keyClick(overlay, Qt::Key_Escape);
        } else {
            QTest::mouseClick(overlay, Qt::RightButton, {}, {50, 50});
        }
        // Both ways of cancelling end in the same queued empty answer as a plain click.
        QCoreApplication::sendPostedEvents(&selector, QEvent::MetaCall);
        EXPECT_EQ(answers.got, (std::vector<std::optional<QRectF>>{std::nullopt}));
    }
}

}  // namespace

namespace {

// Real X input through XTest (xdotool) on an X display.
TEST(AreaSelectorX11, ABackwardXTestDragAnswersTheRectangle) {
    // xdotool sends its input through an X server, so other platforms would never see the drag.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    AreaSelector selector;
    Answers answers;
    selector.pick(look, answers.done());
    // Every overlay has to be on screen first, or the press could land on whatever lies beneath.
    for (const auto& overlay : selector.overlays()) ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.get()));

    QProcess xdotool;
    // Presses at 300, 250 and releases at 100, 120, with --sync holding each step until the
    // pointer has moved. The expected rectangle starts at the smaller corner and measures 300 -
    // 100 by 250 - 120.
    xdotool.start("xdotool", {"mousemove", "--sync", "300", "250", "mousedown", "1", "mousemove", "--sync",
                              "100", "120", "mouseup", "1"});
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.got.empty(); }, 10000));
    ASSERT_TRUE(answers.got.front().has_value());
    EXPECT_EQ(*answers.got.front(), QRectF(100, 120, 200, 130));
}

}  // namespace
