/*
 * Compares two printed lines, with the four numbers exact and first, and the possibly normalized
 * text last.
 */
#include "KestrinKit/Documents/TextLine.h"

#include "KestrinKit/Documents/TextRules.h"

namespace kestrin {

bool operator==(const TextLine& a, const TextLine& b) {
    return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.size == b.size &&
           TextRules::canonicallyEqual(a.text, b.text);
}

}  // namespace kestrin
