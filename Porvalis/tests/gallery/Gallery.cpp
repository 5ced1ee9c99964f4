// The application's screenshots: every entry beside this file, light and dark, with `FakeCards`
// for made-up card views.
#include <QtQml/qqmlextensionplugin.h>
#include <QQmlContext>
#include <QQmlEngine>

#include "KestrinUI/tests/gallery/GalleryRun.h"
#include "Porvalis/tests/FakeCards.h"

Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)
Q_IMPORT_QML_PLUGIN(PorvalisPlugin)

int main(int argc, char** argv) {
    return runGallery(argc, argv, QStringLiteral(GALLERY_SOURCE_DIR), [](QQmlEngine& engine) {
        engine.rootContext()->setContextProperty(QStringLiteral("FakeCards"),
                                                 new porvalis::test::FakeCards(&engine));
    });
}
