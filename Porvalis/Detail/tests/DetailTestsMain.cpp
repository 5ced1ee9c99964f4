/*
 * Builds the PorvalisDetail QML test program, with DetailWorld as its world.
 */
#include "Porvalis/Detail/tests/DetailWorld.h"
#include "Porvalis/tests/support/QmlTestSetup.h"

PORVALIS_QML_TEST_MAIN(PorvalisDetail, porvalis::test::DetailWorld)
