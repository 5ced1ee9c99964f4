/*
 * Copies the text settings out of a property list at construction and answers later questions from
 * that copy. The getters all read through string, so its rule for absent values holds for each of
 * them.
 */
#include "KestrinKit/Config/OwnerConfig.h"

#include "Platform/Bundle/Bundle.h"

namespace kestrin {
namespace {

std::map<std::string, std::string> textValues(const platform::PropertyList::Dictionary& info) {
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : info) {
        // A count stored as a number instead of text is dropped here, and later reads as absent.
        if (const auto* text = value.string()) texts.emplace(key, *text);
    }
    return texts;
}

std::optional<platform::Url> urlOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return platform::Url::parse(*text);
}

}  // namespace

OwnerConfig::OwnerConfig() {
    if (const auto* dictionary = platform::Bundle::main().info().dictionary()) info = textValues(*dictionary);
}

OwnerConfig::OwnerConfig(const platform::PropertyList::Dictionary& info) : info(textValues(info)) {}

std::optional<std::string> OwnerConfig::string(const std::string& key) const {
    const auto it = info.find(key);
    if (it == info.end() || it->second.empty()) return std::nullopt;
    if (it->second.find("PLACEHOLDER") != std::string::npos) return std::nullopt;
    return it->second;
}

std::optional<std::string> OwnerConfig::supportEmail() const {
    return string("KSSupportEmail");
}

std::optional<platform::Url> OwnerConfig::siteURL() const {
    return urlOf(string("KSSiteURL"));
}

std::optional<platform::Url> OwnerConfig::boxAppsURL() const {
    return urlOf(string("KSBoxAppsURL"));
}

std::optional<platform::Url> OwnerConfig::porvalisURL() const {
    return urlOf(string("KSPorvalisURL"));
}

bool OwnerConfig::updatesConfigured() const {
    // Tests presence only; the feed is not parsed as a URL here.
    return string("SUFeedURL").has_value() && string("SUPublicEDKey").has_value();
}

}  // namespace kestrin
