/*
 * Looks up texts by key in per-language JSON tables and falls back to the caller's English. A
 * lookup first works out the list of languages, then asks table() for each in turn, which loads a
 * file on first use and caches it. The program's language is shared by all tables under its own
 * lock, while each table guards its cache with its own mutex.
 */
#include "KestrinKit/Text/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace kestrin {
namespace {

std::string localeName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, so the next one is asked.
        if (value && *value) return value;
    }
    return {};
}

// The language becomes a folder name, so only letters, digits and "_" may pass.
bool isLanguageName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::mutex programLanguageLock;
std::optional<std::string> programLanguage;

// The program's language when it has set one, else the current locale's name.
std::string languageName() {
    std::lock_guard lock(programLanguageLock);
    return programLanguage.value_or(localeName());
}

}  // namespace

// Keeps a reference, so the ModuleBundle must outlive the table.
StringTable::StringTable(const ModuleBundle& bundle) : bundle_(bundle) {}

void StringTable::setLanguage(std::optional<std::string> language) {
    std::lock_guard lock(programLanguageLock);
    programLanguage = std::move(language);
}

std::vector<std::string> StringTable::languages() {
    auto name = languageName();
    // Cuts off the encoding and the modifier, which are not part of the folder name: "sr_RS@latin"
    // becomes "sr_RS".
    name = name.substr(0, name.find_first_of(".@"));
    std::vector<std::string> result;
    if (name != "C" && name != "POSIX" && isLanguageName(name)) {
        result.push_back(name);
        if (const auto underscore = name.find('_'); underscore != std::string::npos) {
            result.push_back(name.substr(0, underscore));
        }
    }
    // "en_US" has already added "en" by here, so it is not tried twice. A "C" locale or a name
    // that fails the check, such as "pt-BR" with its hyphen, leaves "en" alone.
    if (std::find(result.begin(), result.end(), "en") == result.end()) result.push_back("en");
    return result;
}

const StringTable::Table& StringTable::table(const std::string& language) const {
    // Held while the file is read, so two threads cannot load the same language twice.
    std::lock_guard lock(mutex_);
    if (auto found = tables_.find(language); found != tables_.end()) return found->second;

    // A missing or unreadable table, and any entry that is not text, leave the defaults in place.
    Table table;
    std::ifstream in(bundle_.bundle().resourcePath() / (language + ".lproj") / "Localizable.json");
    if (in) {
        // With exceptions turned off, broken JSON yields a discarded value that is not an object,
        // and the table stays empty.
        const auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_object()) {
            for (const auto& [key, value] : json.items()) {
                if (value.is_string()) table.emplace(key, value.get<std::string>());
            }
        }
    }
    // An empty table is cached too, so a missing file is not looked for again.
    return tables_.emplace(language, std::move(table)).first->second;
}

std::string StringTable::text(std::string_view key, std::string_view english) const {
    // The search goes key by key: one that "de_DE" lacks can still come from "de".
    for (const auto& language : languages()) {
        const auto& entries = table(language);
        if (const auto entry = entries.find(key); entry != entries.end()) return entry->second;
    }
    return std::string(english);
}

std::string StringTable::format(std::string_view key, std::string_view english,
                                std::span<const FormatArgument> arguments) const {
    for (const auto& language : languages()) {
        const auto& entries = table(language);
        const auto entry = entries.find(key);
        if (entry == entries.end()) continue;
        if (auto filled = TextFormat::fill(entry->second, arguments)) return *filled;
        // A translation that does not fit ends the search, so the compiled-in English is used
        // rather than a less specific language.
        break;
    }
    if (auto filled = TextFormat::fill(english, arguments)) return *filled;
    // When even the English does not fit, its placeholders are shown unfilled.
    return std::string(english);
}

}  // namespace kestrin
