#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "KestrinKit/Text/TextFormat.h"

namespace support {

// Arguments of the kinds that an English format's placeholders take, in order ("%%" takes none).
inline std::vector<kestrin::FormatArgument> argumentsFor(std::string_view english) {
    std::vector<kestrin::FormatArgument> arguments;
    for (auto at = english.find('%'); at != std::string_view::npos; at = english.find('%', at + 1)) {
        if (english.substr(at + 1, 1) == "%") {
            ++at;
            continue;
        }
        if (english.substr(at + 1, 1) == "@") arguments.emplace_back(std::string("x"));
        if (english.substr(at + 1, 3) == "lld") arguments.emplace_back(std::int64_t{1});
    }
    return arguments;
}

// Holds a module's text keys with their English texts against the string tables it ships in
// `resources` (<language>.lproj/Localizable.json): no key listed twice, every shipped key has an
// accessor and placeholders that fit its English text, and the English table ships every key with
// that text.
inline void expectTablesMatchKeys(const std::vector<std::pair<std::string, std::string>>& listed,
                                  const std::filesystem::path& resources) {
    std::map<std::string, std::string> defaults;
    for (const auto& [key, english] : listed) {
        EXPECT_TRUE(defaults.emplace(key, english).second) << "listed twice: " << key;
    }

    ASSERT_TRUE(std::filesystem::exists(resources / "en.lproj" / "Localizable.json"));
    for (const auto& folder : std::filesystem::directory_iterator(resources)) {
        if (folder.path().extension() != ".lproj") continue;
        SCOPED_TRACE(folder.path().filename().string());
        std::ifstream in(folder.path() / "Localizable.json");
        const auto table = nlohmann::json::parse(in);
        ASSERT_TRUE(table.is_object());
        std::set<std::string> keys;
        for (const auto& [key, value] : table.items()) {
            keys.insert(key);
            EXPECT_TRUE(defaults.contains(key)) << "no accessor for " << key;
            ASSERT_TRUE(value.is_string()) << key;
            if (defaults.contains(key)) {
                EXPECT_TRUE(kestrin::TextFormat::fill(value.get<std::string>(), argumentsFor(defaults[key])))
                    << "placeholders do not fit: " << key;
            }
            if (folder.path().filename() == "en.lproj" && defaults.contains(key)) {
                EXPECT_EQ(value.get<std::string>(), defaults[key]) << key;
            }
        }
        if (folder.path().filename() == "en.lproj") {
            for (const auto& [key, english] : defaults)
                EXPECT_TRUE(keys.contains(key)) << "not shipped: " << key;
        }
    }
}

// The same for a list of entries with `key` and `english`, as the modules declare them.
template <class Keys>
void expectTablesMatchKeys(const Keys& listed, const std::filesystem::path& resources) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& entry : listed) pairs.emplace_back(entry.key, entry.english);
    expectTablesMatchKeys(pairs, resources);
}

}  // namespace support
