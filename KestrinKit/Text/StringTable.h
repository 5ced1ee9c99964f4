#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "KestrinKit/Text/ModuleBundle.h"
#include "KestrinKit/Text/TextFormat.h"

namespace kestrin {

// A module's translations: "<language>.lproj/Localizable.json" in its resource bundle, a flat JSON
// object from key to format. The language is the program's once it has set one, else it follows the
// current locale (LC_ALL, LC_MESSAGES, LANG) at every lookup; a key the table lacks, or a
// translation that does not fit the arguments, gives the English default compiled into the caller.
class StringTable {
public:
    explicit StringTable(const ModuleBundle& bundle);

    std::string text(std::string_view key, std::string_view english) const;
    // `english` is the format whose placeholders the arguments fill; a translation is used only
    // when every placeholder in it takes an argument of its kind.
    std::string format(std::string_view key, std::string_view english,
                       std::span<const FormatArgument> arguments) const;

    // The languages a lookup tries, most specific first, ending with "en": the program's language
    // when set, else the current locale's ("de_DE.UTF-8" gives "de_DE", "de", "en").
    static std::vector<std::string> languages();
    // Sets the language the program's own texts resolved to ("de", "en"), for every module's table:
    // a module with more translations than the program then speaks the program's language, not
    // the user's. None follows the current locale again.
    static void setLanguage(std::optional<std::string> language);

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table& table(const std::string& language) const;

    const ModuleBundle& bundle_;
    mutable std::mutex mutex_;
    // Tables are read once each; a loaded table never changes, so references to it stay valid.
    mutable std::map<std::string, Table> tables_;
};

}  // namespace kestrin
