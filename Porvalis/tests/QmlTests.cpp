/*
 * Runs the Qt Quick tests with the statically imported PorvalisPlugin.
 */
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(PorvalisPlugin)

QUICK_TEST_MAIN(PorvalisQml)
