#pragma once
#include "KestrinKit/Text/ModuleBundle.h"
#include "Platform/Bundle/Bundle.h"

namespace porvalis {

// PorvalisCore's resource bundle ("PorvalisCore_PorvalisCore.bundle": the shipped catalog and the
// hub's texts), found once per process. Shipping without it is a packaging fault, so a failed
// search stops the program with "unable to find bundle named PorvalisCore_PorvalisCore".
const platform::Bundle& coreBundle();
// The same search, for the string table of the hub's texts.
const kestrin::ModuleBundle& coreModuleBundle();

}  // namespace porvalis
