#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/EdKeys.h"
#include "tests/support/SampleApp.h"
#include "tests/support/SparkleSamples.h"
#include "tests/support/TestSigning.h"
#include "tests/support/TestSite.h"

namespace support {

// The maker's apps on the local site, as the hub meets them: sample app bundles whose feeds are
// on the site and whose updates are signed with an Ed25519 key made for the run, their archives,
// and the catalog that lists them.
class AppShelf {
public:
    AppShelf(TestSite& site, std::filesystem::path folder);

    static std::string feedPath(const std::string& id) { return "/feeds/" + id + ".xml"; }
    static std::string catalogPath() { return "/porvalis/catalog.json"; }

    // Writes Name.app into `folder`: a sample app of `id` at `display` / `build` running `script`,
    // naming its feed and the run's update key; sealed and notarized when `signing` is given.
    std::filesystem::path make(const std::filesystem::path& folder, const std::string& name,
                               const std::string& id, const std::string& display, const std::string& build,
                               const TestSigning* signing = nullptr,
                               const std::string& script = quitsOnTerminate) const;
    // The run's update key (Base64), which a bundle names as "SUPublicEDKey" to take its updates.
    std::string publicKey() const { return keys_.publicKeyBase64(); }

    // Zips and serves `app` as build `build` of `id`: its feed offer and its catalog download.
    struct Published {
        samples::Offer offer;
        nlohmann::json download;
    };
    Published publish(const std::filesystem::path& app, const std::string& id, const std::string& build,
                      const std::string& display);

    void offer(const std::string& id, const std::vector<samples::Offer>& offers);
    // Serves the catalog: one row per entry of `rows` ({id, name, build} and what else it holds),
    // and the hub's own entry when `hub` is an object.
    void serveCatalog(const nlohmann::json& rows, const nlohmann::json& hub = nullptr);

private:
    TestSite& site_;
    std::filesystem::path folder_;
    EdKeys keys_;
};

}  // namespace support
