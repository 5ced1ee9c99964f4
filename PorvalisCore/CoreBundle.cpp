#include "PorvalisCore/CoreBundle.h"

namespace porvalis {

namespace {

// Its address tells which file holds this module's code.
const char codeMarker = 0;

}  // namespace

const kestrin::ModuleBundle& coreModuleBundle() {
    static const kestrin::ModuleBundle bundle("PorvalisCore_PorvalisCore", &codeMarker);
    return bundle;
}

const platform::Bundle& coreBundle() {
    return coreModuleBundle().bundle();
}

}  // namespace porvalis
