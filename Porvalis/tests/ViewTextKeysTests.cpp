#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "KestrinKit/Text/CopyKeys.h"
#include "PorvalisCore/Text/HubCopyKeys.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

template <std::size_t N>
std::set<std::string, std::less<>> keysOf(const std::array<kestrin::CopyKey, N>& table) {
    std::set<std::string, std::less<>> keys;
    for (const auto& entry : table) keys.emplace(entry.key);
    return keys;
}

// The string literals at the start of `text`: one ("key"), or an array of them (["a", "b"]);
// nothing when the call's argument is computed.
std::vector<std::string> literalKeys(std::string_view text) {
    std::vector<std::string> keys;
    std::size_t at = text.find_first_not_of(" \t\n");
    const bool list = at != std::string_view::npos && text[at] == '[';
    if (list) ++at;
    while (at < text.size()) {
        at = text.find_first_not_of(" \t\n,", at);
        if (at == std::string_view::npos || text[at] != '"') break;
        const auto end = text.find('"', at + 1);
        if (end == std::string_view::npos) break;
        keys.emplace_back(text.substr(at + 1, end - at - 1));
        at = end + 1;
        if (!list) break;
    }
    return keys;
}

// A view shows an empty text for a key its table lacks, and only a test that shows that very view
// would notice: every key a QML file names, by `Copy.text` or `HubCopy.text`, is in its table, and
// every key is named as a literal, so that this check sees it.
TEST(ViewTextKeys, EveryKeyAViewNamesIsInItsTable) {
    const auto kit = keysOf(kestrin::copyKeys);
    const auto hub = keysOf(hubCopyKeys);
    std::vector<std::string> faults;
    int named = 0;
    for (const auto* module : {"KestrinUI", "Porvalis"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(PORVALIS_SOURCE_ROOT) / module)) {
            if (entry.path().extension() != ".qml") continue;
            std::ifstream file(entry.path());
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            const std::string_view call = "Copy.text(";
            for (auto at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                const bool ofHub = at >= 3 && text.compare(at - 3, 3, "Hub") == 0;
                const auto start = ofHub ? at - 3 : at;
                if (start > 0 &&
                    (std::isalnum(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '_'))
                    continue;
                const auto line = std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') + 1;
                const auto where =
                    fs::relative(entry.path(), PORVALIS_SOURCE_ROOT).string() + ":" + std::to_string(line);
                const auto keys = literalKeys(std::string_view(text).substr(at + call.size()));
                if (keys.empty()) faults.push_back(where + " names no literal key");
                for (const auto& key : keys) {
                    ++named;
                    if (!(ofHub ? hub : kit).contains(key))
                        faults.push_back(where + " " + (ofHub ? "HubCopy" : "Copy") + " lacks \"" + key +
                                         "\"");
                }
            }
        }
    }
    EXPECT_THAT(faults, ::testing::IsEmpty());
    EXPECT_GT(named, 100) << "the views' keys were not found";
}

}  // namespace
}  // namespace porvalis
