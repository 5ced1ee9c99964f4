/*
 * Checks how a window's frame is stored as text in the defaults and read back, using a temporary
 * folder for the store and a scheduler whose time moves only when a test advances it. The reading
 * test writes the text itself and asks saved() for the frame. The writing tests move, resize and
 * maximize a real QWindow, let the settle time pass or destroy the window, and then look at what
 * was stored.
 */
#include "KestrinUI/Windows/FrameAutosave.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "tests/support/ManualScheduler.h"
#include "tests/support/TempDir.h"

namespace kestrin::ui {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of FrameAutosave. Without it a failed comparison would show raw bytes.
void PrintTo(const FrameAutosave::Place& place, std::ostream* out) {
    *out << (place.maximized ? "maximized over " : "");
    if (!place.frame) {
        *out << "no frame";
        return;
    }
    *out << place.frame->x() << " " << place.frame->y() << " " << place.frame->width() << " "
         << place.frame->height();
}

}  // namespace kestrin::ui

namespace {

using kestrin::ui::FrameAutosave;
using kestrin::ui::ManualScheduler;

constexpr auto domain = "com.quellmark.porvalis";
// The key ends in the autosave name: the tests pass "main" to FrameAutosave and read or write the
// store under this full key.
constexpr auto key = "NSWindow Frame main";

TEST(FrameAutosave, ASavedFrameIsReadOnlyWhileItsCentreLiesOnAScreen) {
    const auto area = QGuiApplication::primaryScreen()->availableGeometry();
    // Builds the stored form, x, y, width and height separated by spaces, so the inside frame ends
    // in "400 300".
    const auto at = [](const QRect& frame) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height());
    };
    const QRect inside(area.x() + 20, area.y() + 30, 400, 300);
    // Half of it beyond the right edge, its centre still on the screen.
    const QRect overTheEdge(area.right() - 250, area.y() + 10, 400, 300);
    // The left edge already lies 100 beyond the screen's right edge, so the centre is about 300
    // beyond it. The frame before it starts 250 inside, which leaves its centre about 50 inside.
    const QRect offTheScreen(area.right() + 100, area.y(), 400, 300);
    const struct {
        const char* name;
        nlohmann::json stored;  // null: nothing stored
        std::optional<QRect> expect;
    } cases[] = {
        {"inside the screen", at(inside).toStdString(), inside},
        {"over the screen's edge", at(overTheEdge).toStdString(), overTheEdge},
        {"off every screen", at(offTheScreen).toStdString(), std::nullopt},
        {"nothing stored", nullptr, std::nullopt},
        {"three numbers", "20 30 400", std::nullopt},
        {"not numbers", "x y w h", std::nullopt},
        {"no size", "20 30 0 300", std::nullopt},
        {"not text", 20, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, so that "nothing stored" cannot find the value of an
        // earlier row.
        support::TempDir folder;
        platform::Defaults defaults(folder.path());
        if (!c.stored.is_null()) defaults.set(domain, key, c.stored);
        EXPECT_EQ(FrameAutosave::saved(defaults, domain, QStringLiteral("main")).frame, c.expect);
    }
}

// A moving window writes its frame once it has stood still, so that a drag writes once and a
// relaunched copy finds it while this one still runs; a frame still due when the window goes is
// written then.
TEST(FrameAutosave, WritesTheFrameOnceItStandsStillAndWhatIsDueWhenTheWindowGoes) {
    support::TempDir folder;
    platform::Defaults defaults(folder.path());
    const auto scheduler = std::make_shared<ManualScheduler>();
    // Held by pointer so that the test can destroy the window at a chosen moment.
    auto window = std::make_unique<QWindow>();
    window->setGeometry(40, 50, 400, 300);
    new FrameAutosave(*window, defaults, domain, QStringLiteral("main"), scheduler);
    const auto stored = [&] { return defaults.string(domain, key); };

    window->setPosition(60, 70);
    window->setPosition(80, 90);
    // The resize comes half a settle time after the last move and starts the wait again. After the
    // second half a whole settle time has passed since the move, but only half since the resize,
    // so nothing is stored until the third.
    scheduler->advance(FrameAutosave::settle / 2);
    window->resize(420, 320);
    scheduler->advance(FrameAutosave::settle / 2);
    EXPECT_EQ(stored(), std::nullopt) << "still moving";
    scheduler->advance(FrameAutosave::settle / 2);
    // One write carries the latest position and the latest size, though they came from separate
    // events.
    EXPECT_EQ(stored(), "80 90 420 320");

    window->setPosition(100, 110);
    // No time is advanced after the move, so only the window's destruction can have written this
    // frame.
    window.reset();
    EXPECT_EQ(stored(), "100 110 420 320");
    // Lets the wait begun by the last move run out after the window is gone: it must neither touch
    // the destroyed window nor change what was stored.
    scheduler->advance(FrameAutosave::settle);
    EXPECT_EQ(stored(), "100 110 420 320");
}

// A maximized window keeps the frame it had before: it reopens maximized and unmaximizes to that
// frame, whichever of its new frame and its new state the window manager reports first, and when
// the program quits before the frame settles.
TEST(FrameAutosave, AMaximizedWindowKeepsItsFrameFromBeforeAndSaysItIsMaximized) {
    const QRect screen(0, 0, 1280, 800);
    const QRect normal(60, 70, 400, 300);
    // Applies a frame and a state in either order. With the frame first, the window briefly has
    // the screen's size while not yet maximized, and that size must not replace the normal frame.
    const auto sets = [](QWindow& window, const QRect& frame, Qt::WindowStates states, bool frameFirst) {
        if (frameFirst) window.setGeometry(frame);
        window.setWindowStates(states);
        if (!frameFirst) window.setGeometry(frame);
    };
    for (const bool frameFirst : {true, false}) {
        SCOPED_TRACE(frameFirst ? "the frame reported first" : "the state reported first");
        support::TempDir folder;
        platform::Defaults defaults(folder.path());
        const auto scheduler = std::make_shared<ManualScheduler>();
        auto window = std::make_unique<QWindow>();
        window->setGeometry(40, 50, 400, 300);
        auto* autosave = new FrameAutosave(*window, defaults, domain, QStringLiteral("main"), scheduler);
        const auto saved = [&] { return FrameAutosave::saved(defaults, domain, QStringLiteral("main")); };
        window->setGeometry(normal);
        // The normal frame settles first, so there is a stored frame for the maximized window to
        // keep.
        scheduler->advance(FrameAutosave::settle);

        sets(*window, screen, Qt::WindowMaximized, frameFirst);
        scheduler->advance(FrameAutosave::settle);
        EXPECT_EQ(saved(), (FrameAutosave::Place{normal, true}));
        EXPECT_EQ(autosave->place(), (FrameAutosave::Place{normal, true}));

        sets(*window, normal, Qt::WindowNoState, frameFirst);
        scheduler->advance(FrameAutosave::settle);
        EXPECT_EQ(saved(), (FrameAutosave::Place{normal, false}));

        sets(*window, screen, Qt::WindowMaximized, frameFirst);
        // Minimizing adds a flag and leaves the maximized one set, so the place still counts as
        // maximized.
        window->setWindowStates(Qt::WindowMaximized | Qt::WindowMinimized);
        // The window goes before the settle time has passed, so this last change is written by the
        // destruction and not by the scheduler.
        window.reset();
        EXPECT_EQ(saved(), (FrameAutosave::Place{normal, true})) << "written as the window goes";
    }
}

}  // namespace
