/*
 * Builds sample apps, archives them and puts archives, feeds and catalog on the test site. The key
 * pair in keys_ ties the steps together: make writes its public half into the bundle and publish
 * signs the archive with its private half, so one shelf must do both for an update to verify.
 * publish serves only the archive; its two records reach the hub through offer and serveCatalog.
 */
#include "tests/support/AppShelf.h"

#include "Platform/Bundle/PropertyList.h"
#include "Platform/CodeSigning/Seal.h"
#include "Platform/Crypto/Sha256.h"
#include "tests/support/Files.h"
#include "tests/support/SampleApp.h"
#include "tests/support/SampleArchives.h"

namespace support {

namespace fs = std::filesystem;

AppShelf::AppShelf(TestSite& site, fs::path folder) : site_(site), folder_(std::move(folder)) {}

fs::path AppShelf::make(const fs::path& folder, const std::string& name, const std::string& id,
                        const std::string& display, const std::string& build, const TestSigning* signing,
                        const std::string& script) const {
    const auto app = folder / (name + ".app");
    writeSampleApp(app, id, display, build, script);
    const auto plist = app / "Contents" / "Info.plist";
    // The sample's property list is read back and extended, so the entries writeSampleApp wrote
    // are kept.
    auto dictionary = *platform::PropertyList::parse(read(plist)).value().dictionary();
    dictionary["CFBundleName"] = platform::PropertyList{name};
    dictionary["SUFeedURL"] = platform::PropertyList{TestSite::url(feedPath(id)).absoluteString()};
    dictionary["SUPublicEDKey"] = platform::PropertyList{keys_.publicKeyBase64()};
    write(plist, platform::PropertyList{dictionary}.toXml());
    // Sealing comes after the last change to Info.plist, which a bundle's signature covers, and
    // notarizing comes after the seal.
    if (signing) {
        platform::sealBundle(app, id, {}, signing->developerID());
        platform::notarizeBundle(app, signing->notary());
    }
    return app;
}

AppShelf::Published AppShelf::publish(const fs::path& app, const std::string& id, const std::string& build,
                                      const std::string& display) {
    const auto zip = folder_ / (id + "-" + build + ".zip");
    fs::create_directories(folder_);
    zipItem(app, zip);
    // The served body, the signature and both sizes come from this one read, so they describe the
    // same bytes.
    const auto body = read(zip);
    const auto path = "/downloads/" + id + "-" + build + ".zip";
    site_.serve(path, body);
    const auto url = TestSite::url(path).absoluteString();
    const auto digest = platform::Sha256::ofFile(zip);
    return {{build, display, url, keys_.signBase64(body), body.size()},
            {{"url", url}, {"kind", "zip"}, {"bytes", body.size()}, {"sha256", digest.hex()}}};
}

void AppShelf::offer(const std::string& id, const std::vector<samples::Offer>& offers) {
    site_.serve(feedPath(id), samples::feedOf(offers));
}

void AppShelf::serveCatalog(const nlohmann::json& rows, const nlohmann::json& hub) {
    auto apps = nlohmann::json::array();
    // Each row is copied, so filling in a missing url leaves the caller's rows as they were. A row
    // without one must hold a string id.
    for (auto row : rows) {
        if (!row.contains("url"))
            row["url"] = TestSite::url("/apps/" + row["id"].get<std::string>()).absoluteString();
        apps.push_back(std::move(row));
    }
    nlohmann::json catalog{{"schema", 1}, {"apps", apps}};
    // The default null is not an object, so the catalog then has no hub entry at all.
    if (hub.is_object()) catalog["hub"] = hub;
    site_.serve(catalogPath(), catalog.dump());
}

}  // namespace support
