/*
 * Builds the status menu's QML test program around MenuWorld.
 */
#include "Porvalis/MenuBar/tests/MenuWorld.h"
#include "Porvalis/tests/support/QmlTestSetup.h"

PORVALIS_QML_TEST_MAIN(PorvalisStatusMenu, porvalis::test::MenuWorld)
