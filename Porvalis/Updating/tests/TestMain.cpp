#include <gmock/gmock.h>
#include <stdlib.h>

#include <QApplication>

#include "tests/support/ScratchHome.h"

// The update tests run with an offscreen application (the self-updater's dialogs) and no display,
// in a scratch home.
int main(int argc, char** argv) {
    const support::ScratchHome home;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
