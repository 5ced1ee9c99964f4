#include "PorvalisCore/Catalog/Net.h"

namespace porvalis::Net {

platform::HttpSession& session() {
    // A function-local static is made once even when first uses race.
    static platform::HttpSession shared;
    return shared;
}

}  // namespace porvalis::Net
