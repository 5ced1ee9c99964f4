/*
 * Joins the hub's key list and text table into the object QML asks for; neither engine argument is
 * used.
 */
#include "Porvalis/Bridge/HubCopyText.h"

#include "PorvalisCore/Text/HubCopy.h"
#include "PorvalisCore/Text/HubCopyKeys.h"

namespace porvalis {

HubCopyText* HubCopyText::create(QQmlEngine*, QJSEngine*) {
    return new HubCopyText(hubCopyKeys, kestrin::Copy::Porvalis::table());
}

}  // namespace porvalis
