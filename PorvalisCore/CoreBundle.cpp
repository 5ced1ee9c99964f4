#include "PorvalisCore/CoreBundle.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace porvalis {

const platform::Bundle& coreBundle() {
    static const platform::Bundle bundle = [] {
        const auto& main = platform::Bundle::main();
        // The module is linked into the executable, so the bundle that holds its code is the main one.
        for (const auto& place : {main.resourcePath(), main.path()}) {
            if (auto found = platform::Bundle::open(place / "PorvalisCore_PorvalisCore.bundle"))
                return *found;
        }
        std::fprintf(stderr, "unable to find bundle named PorvalisCore_PorvalisCore\n");
        std::abort();
    }();
    return bundle;
}

}  // namespace porvalis
