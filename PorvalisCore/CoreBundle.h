#pragma once
#include "Platform/Bundle/Bundle.h"

namespace porvalis {

// PorvalisCore's resource bundle ("PorvalisCore_PorvalisCore.bundle": the shipped catalog and the
// hub's texts), found once per process. Shipping without it is a packaging fault, so a failed
// search stops the program with "unable to find bundle named PorvalisCore_PorvalisCore".
const platform::Bundle& coreBundle();

}  // namespace porvalis
