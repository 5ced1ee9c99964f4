// The property-list reader takes Info.plist files of any bundle in the scanned folders and the
// manifests of seals: whatever the bytes, it must neither crash nor abort, and a list it reads
// must write out as XML.
#include <cstdint>
#include <string_view>

#include "Platform/Bundle/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto list = platform::PropertyList::parse(bytes)) (void)list->toXml();
    (void)platform::PropertyList::parseXml(bytes);
    return 0;
}
