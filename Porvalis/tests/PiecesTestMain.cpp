#include <gtest/gtest.h>
#include <QGuiApplication>

// The pieces' rules run under a GUI application (theme icons, text boundaries), offscreen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
