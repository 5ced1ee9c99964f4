/*
 * Runs the Qt Quick tests with the KestrinUI QML plugin linked in.
 */
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(KestrinUIPlugin)

QUICK_TEST_MAIN(KestrinUIQml)
