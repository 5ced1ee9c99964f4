/*
 * Builds a new line only once the last is fully sent, with a waiting count going before "end".
 */
#include "PorvalisCore/Unpack/GrowthLines.h"

#include <algorithm>

namespace porvalis {

void GrowthLines::stored(std::int64_t bytes) {
    if (!whole_) count_ = bytes;
}

void GrowthLines::whole() {
    whole_ = true;
}

std::string_view GrowthLines::next() {
    // With 3 bytes of "4096\n" sent, the answer is "6\n", even if a newer count waits.
    if (sent_ == line_.size()) {
        if (count_) {
            line_ = std::to_string(*count_) + "\n";
            count_.reset();
        } else if (whole_ && !ending_) {
            line_ = "end\n";
            ending_ = true;
        } else {
            return {};
        }
        sent_ = 0;
    }
    return std::string_view(line_).substr(sent_);
}

void GrowthLines::sent(std::size_t count) {
    sent_ = std::min(line_.size(), sent_ + count);
}

}  // namespace porvalis
