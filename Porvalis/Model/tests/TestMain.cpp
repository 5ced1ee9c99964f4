#include <gmock/gmock.h>

#include <QCoreApplication>

#include "tests/support/ScratchHome.h"

// The model's tests run with a core application and no display, in a scratch home.
int main(int argc, char** argv) {
    const support::ScratchHome home;
    QCoreApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
