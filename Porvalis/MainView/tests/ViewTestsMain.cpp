/*
 * Starts the main view's QML tests with MainWorld as their world.
 */
#include "Porvalis/MainView/tests/MainWorld.h"
#include "Porvalis/tests/support/QmlTestSetup.h"

PORVALIS_QML_TEST_MAIN(PorvalisMainView, porvalis::test::MainWorld)
