/*
 * Builds the whole message in the constructor, a fixed sentence for the code and then any detail
 * after a space, so that what() can hand out a pointer to stored text without allocating or
 * throwing.
 */
#include "PorvalisCore/Catalog/CatalogError.h"

namespace porvalis {

namespace {

std::string describe(CatalogError::Code code) {
    switch (code) {
        case CatalogError::Code::notJSON:
            return "The data couldn't be read because it isn't valid JSON.";
        case CatalogError::Code::readCorrupt:
            return "The data couldn't be read because it isn't in the correct format.";
        case CatalogError::Code::fileReadCorrupt:
            return "The file couldn't be opened because it isn't in the correct format.";
    }
    return {};
}

}  // namespace

CatalogError::CatalogError(Code code, std::string detail) : code_(code), text_(describe(code)) {
    if (!detail.empty()) text_ += " " + detail;
}

}  // namespace porvalis
