/*
 * Hands ViewWorld to the macro that sets up the PorvalisViews tests.
 */
#include "Porvalis/Banners/tests/ViewWorld.h"
#include "Porvalis/tests/support/QmlTestSetup.h"

PORVALIS_QML_TEST_MAIN(PorvalisViews, porvalis::test::ViewWorld)
