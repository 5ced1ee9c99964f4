#include <gmock/gmock.h>

#include <QCoreApplication>

#include "tests/support/ScratchHome.h"

// The end-to-end tests run the built hub as a user would, in a scratch home, on a session bus and
// a display of their own (dbus-run-session, Xvfb).
int main(int argc, char** argv) {
    const support::ScratchHome home;
    QCoreApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
