#include "PorvalisCore/CoreBundle.h"

#include "KestrinKit/Text/ModuleBundle.h"

namespace porvalis {

namespace {

// Its address tells which file holds this module's code.
const char codeMarker = 0;

}  // namespace

const platform::Bundle& coreBundle() {
    static const kestrin::ModuleBundle bundle("PorvalisCore_PorvalisCore", &codeMarker);
    return bundle.bundle();
}

}  // namespace porvalis
