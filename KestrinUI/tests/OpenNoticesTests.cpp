#include "KestrinUI/Services/OpenNotices.h"

#include <gtest/gtest.h>

#include <QWindow>

namespace {

using kestrin::ui::OpenNotices;

// A refusal says itself what was not opened and why, with nothing to copy, in the window that has
// the focus or else the main window; the next report of something nothing opened replaces it.
TEST(OpenNotices, ARefusalShowsItsOwnTextInTheWindowAskedIn) {
    auto& notices = OpenNotices::instance();
    notices.dismiss();
    QWindow main;
    main.setObjectName(QStringLiteral("main"));
    main.show();

    OpenNotices::tellRefused(QStringLiteral("Porvalis didn't open Tally: it was changed."));
    EXPECT_EQ(notices.text(), QStringLiteral("Porvalis didn't open Tally: it was changed."));
    EXPECT_EQ(notices.window(), &main);
    EXPECT_TRUE(notices.copyable().isEmpty());

    notices.report(QStringLiteral("/home/me/Applications"), &main, QStringLiteral("kept"));
    EXPECT_EQ(notices.text(), QStringLiteral("No program on your computer opened “/home/me/Applications”."));
    EXPECT_EQ(notices.copyable(), QStringLiteral("kept"));
    notices.dismiss();
}

}  // namespace
