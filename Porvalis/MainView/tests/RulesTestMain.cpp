#include <gmock/gmock.h>
#include <QApplication>

#include "tests/support/ScratchHome.h"

// The main view's rules on models over scratch folders, under a GUI application, offscreen, in a
// scratch home.
int main(int argc, char** argv) {
    const support::ScratchHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
