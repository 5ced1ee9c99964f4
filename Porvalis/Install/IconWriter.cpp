// Writes the hub's mark as the icon theme's PNG files, for the install:
//   PorvalisIconWriter <folder> <icon name>  ->  <folder>/<N>x<N>/apps/<icon name>.png
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "Porvalis/Pieces/PorvalisMark.h"

int main(int argc, char** argv) {
    // The mark is drawn by a Qt Quick item's painter: a Gui application without a display will do.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A build has no session: without a runtime folder of its own Qt warns and makes one in the
    // temporary folder that stays. This one (mode 0700) goes when the step ends, after the application.
    QTemporaryDir runtime;
    if (runtime.isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    const auto arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: PorvalisIconWriter <folder> <icon name>\n");
        return 2;
    }
    // The sizes the hicolor theme lists for applications.
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const auto folder = QStringLiteral("%1/%2x%2/apps").arg(arguments[1]).arg(side);
        const auto file = folder + "/" + arguments[2] + ".png";
        if (!QDir().mkpath(folder) || !porvalis::PorvalisMark::image(side).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
