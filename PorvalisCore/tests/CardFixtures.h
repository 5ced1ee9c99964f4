#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "KestrinKit/Text/Formatting.h"
#include "PorvalisCore/Cards/CardInput.h"
#include "tests/support/CatalogRows.h"
#include "tests/support/ScopedEnv.h"

// Cards for the card, grid and bottom-bar tests: an app that needs system 26.0, published with a
// download, on a system that is new enough.
namespace cards {

using porvalis::CardInput;
using porvalis::InstalledCopy;
using porvalis::PorvalisCatalog;

// English texts and the default formatting locale, whatever the machine's own settings.
class EnglishTexts : public ::testing::Test {
protected:
    EnglishTexts() { kestrin::Formatting::setLocale(icu::Locale("en_US")); }
    support::ScopedEnv env{{"LC_ALL", "C"}};
};

inline PorvalisCatalog::Row row(const std::string& name = "Orvey", std::int64_t bytes = 7'000'000) {
    auto result = support::catalogRow("com.quellmark.kestrin." + name, name, name + "/", "2.0", 20);
    result.line = "Keeps notes tidy.";
    result.download =
        PorvalisCatalog::Download{*platform::Url::parse("https://quellmark.example/" + name + ".zip"),
                                  PorvalisCatalog::Download::Kind::zip, bytes, std::string(64, 'a')};
    return result;
}

inline InstalledCopy copy(const std::string& version = "1.5", bool running = false) {
    return InstalledCopy{"/Applications/Orvey.app", version, "15", running};
}

inline CardInput card(PorvalisCatalog::Row row = cards::row()) {
    return CardInput(std::move(row), std::nullopt, std::nullopt, std::nullopt, false, std::nullopt, {26, 0});
}

inline CardInput installed(const std::string& name = "Orvey", bool running = false) {
    auto input = card(row(name));
    input.installed = copy("1.5", running);
    return input;
}

}  // namespace cards
