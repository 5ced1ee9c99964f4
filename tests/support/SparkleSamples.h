/*
 * Builds the input an updater reads: an app bundle on disk and an RSS feed as text. A test makes
 * an installed or downloaded bundle with makeApp, lists releases as Offer values for feedOf, and
 * after the update reads the bundle back with versionOf. Nothing is kept between calls; the
 * bundle's folder is the only link between makeApp and versionOf.
 */
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Bundle/PropertyList.h"
#include "tests/support/Files.h"

// Sample app bundles with any Info.plist, for the update framework's tests.
namespace support::samples {

// Name.app with an Info.plist of `info` (string values) and an executable "App" holding `marker`.
inline void makeApp(const std::filesystem::path& app, const std::map<std::string, std::string>& info,
                    const std::string& marker = "binary") {
    platform::PropertyList::Dictionary dictionary;
    for (const auto& [key, value] : info) dictionary[key] = platform::PropertyList{value};
    // The executable's name is added only when the caller gives none, so a test can set its own
    // value for the key.
    if (!info.contains("CFBundleExecutable"))
        dictionary["CFBundleExecutable"] = platform::PropertyList{std::string("App")};
    support::write(app / "Contents" / "Info.plist", platform::PropertyList{dictionary}.toXml());
    const auto executable = app / "Contents" / "MacOS" / "App";
    support::write(executable, marker);
    ::chmod(executable.c_str(), 0755);
}

inline std::string versionOf(const std::filesystem::path& app) {
    const auto list = platform::PropertyList::parse(support::read(app / "Contents" / "Info.plist"));
    // A list that does not parse, a missing key and a value that is not a string all give the
    // empty string instead of an error.
    const auto* version = list ? list->find("CFBundleVersion") : nullptr;
    return version && version->string() ? *version->string() : "";
}

// One item of a sample feed.
struct Offer {
    std::string version;
    std::string display;
    std::string url;
    std::optional<std::string> signature;
    std::uint64_t length = 0;
};

// An update feed offering each of `offers`.
inline std::string feedOf(const std::vector<Offer>& offers) {
    std::string xml =
        R"(<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>)";
    for (const auto& offer : offers) {
        xml += "<item><sparkle:version>" + offer.version + "</sparkle:version><sparkle:shortVersionString>" +
               offer.display + "</sparkle:shortVersionString><enclosure url=\"" + offer.url + "\" length=\"" +
               std::to_string(offer.length) + "\"";
        // An offer without a signature leaves the attribute out, while an empty signature still
        // writes the attribute with no text, so a test can tell the two cases apart.
        if (offer.signature) xml += " sparkle:edSignature=\"" + *offer.signature + "\"";
        xml += "/></item>";
    }
    return xml + "</channel></rss>";
}

}  // namespace support::samples
