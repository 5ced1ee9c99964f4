// The appcast reader takes whatever an update feed serves: whatever the bytes, it must neither
// crash nor throw anything but its own failure.
#include <cstdint>
#include <string_view>

#include "Platform/Sparkle/SUAppcast.h"
#include "Platform/Sparkle/SUError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)platform::SUAppcast::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const platform::SUError&) {
    }
    return 0;
}
