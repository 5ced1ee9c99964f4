/*
 * Gives the settings window's QML tests their entry point, with SettingsWorld as the C++ side.
 */
#include "Porvalis/SettingsWindow/tests/SettingsWorld.h"
#include "Porvalis/tests/support/QmlTestSetup.h"

PORVALIS_QML_TEST_MAIN(PorvalisSettings, porvalis::test::SettingsWorld)
