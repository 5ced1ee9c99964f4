/*
 * Compares size and heading first, so the costlier text comparison runs only when both agree.
 */
#include "KestrinKit/Documents/Paragraph.h"

#include "KestrinKit/Documents/TextRules.h"

namespace kestrin {

bool operator==(const Paragraph& a, const Paragraph& b) {
    return a.size == b.size && a.heading == b.heading && TextRules::canonicallyEqual(a.text, b.text);
}

}  // namespace kestrin
