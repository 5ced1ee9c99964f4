#include <gmock/gmock.h>
#include <QApplication>

#include "tests/support/ScratchHome.h"

// GoogleTest executables whose rules need a GUI application (theme icons, text boundaries, the
// self-updater's dialogs), offscreen, in a scratch home for the models built over scratch folders.
int main(int argc, char** argv) {
    const support::ScratchHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
