#pragma once
#include <compare>
#include <string_view>

namespace platform {

// The update framework's standard order of version texts: "1.0b9" < "1.0b10" < "1.0" == "1.0.0"
// < "1.0.1". Used to decide whether an appcast entry is newer than the running copy. A "-" ends
// the compared part ("1.5.5-335d3e2" == "1.5.5"); periods, other punctuation and white space all
// separate alike; the leading numbers are padded with zeros ("1.0b1" == "1.0.0b1").
class SUStandardVersionComparator {
public:
    static const SUStandardVersionComparator& defaultComparator();

    // less when `a` is older than `b` (ascending), equal when the same, greater when newer
    // (descending). Never fails: any text has a place in the order.
    std::strong_ordering compareVersion(std::string_view a, std::string_view b) const;
};

}  // namespace platform
