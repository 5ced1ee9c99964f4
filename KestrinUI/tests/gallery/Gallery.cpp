// The kit's screenshots: every entry beside this file, light and dark.
#include <QtQml/qqmlextensionplugin.h>

#include "KestrinUI/tests/gallery/GalleryRun.h"

Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

int main(int argc, char** argv) {
    return runGallery(argc, argv, QStringLiteral(GALLERY_SOURCE_DIR));
}
