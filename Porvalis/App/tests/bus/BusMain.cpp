#include <gmock/gmock.h>

#include <QCoreApplication>

// The session-bus tests run on a bus of their own (dbus-run-session), where the fake servers own
// their well-known names.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
