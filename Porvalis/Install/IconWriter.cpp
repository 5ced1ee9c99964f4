// Writes the hub's mark as the icon theme's PNG files, for the install:
//   PorvalisIconWriter <folder> <icon name>  ->  <folder>/<N>x<N>/apps/<icon name>.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "Porvalis/Pieces/PorvalisMark.h"

int main(int argc, char** argv) {
    // The mark is drawn by a Qt Quick item's painter: a Gui application without a display will do.
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
