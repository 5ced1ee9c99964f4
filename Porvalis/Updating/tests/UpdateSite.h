#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Bundle/PropertyList.h"
#include "Platform/CodeSigning/Seal.h"
#include "Platform/Http/HttpSession.h"
#include "Platform/Sparkle/SUUpdateValidator.h"
#include "Platform/Workspace/RunningApplication.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "tests/support/EdKeys.h"
#include "tests/support/Files.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/SampleApp.h"
#include "tests/support/SampleArchives.h"
#include "tests/support/SparkleSamples.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"
#include "tests/support/TestSite.h"

namespace porvalis::test {

namespace fs = std::filesystem;
using support::samples::Offer;

// The log subsystem the update tests' sessions write under.
inline constexpr const char* subsystem = "com.quellmark.kestrin.porvalis.updating-tests";

// Runs the scheduler's posted work until `done`. The update layer's worker threads post into it,
// so this waits for real work (downloads, unpacking, quitting an app); 60 seconds is only a guard
// against a hang and never decides a passing run.
inline bool pump(kestrin::ui::ManualScheduler& scheduler, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
        scheduler.runPosted();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Sets string values of a bundle's Info.plist; an empty value removes the key.
inline void setInfo(const fs::path& app, const std::map<std::string, std::string>& values) {
    const auto plist = app / "Contents" / "Info.plist";
    auto list = platform::PropertyList::parse(support::read(plist)).value();
    auto dictionary = *list.dictionary();
    for (const auto& [key, value] : values) {
        if (value.empty())
            dictionary.erase(key);
        else
            dictionary[key] = platform::PropertyList{value};
    }
    support::write(plist, platform::PropertyList{dictionary}.toXml());
}

// Every instance of `identifier` that runs from `app` (links resolved), ended by SIGKILL.
inline void killInstances(const std::string& identifier, const fs::path& app) {
    for (auto& instance : platform::RunningApplication::withBundleIdentifier(identifier)) {
        if (fs::weakly_canonical(instance.bundleURL()) == fs::weakly_canonical(app))
            ::kill(instance.processIdentifier(), SIGKILL);
    }
}

// The instances of `identifier` that run from `app`.
inline std::size_t instancesFrom(const std::string& identifier, const fs::path& app) {
    std::size_t count = 0;
    for (const auto& instance : platform::RunningApplication::withBundleIdentifier(identifier)) {
        if (!instance.isTerminated() &&
            fs::weakly_canonical(instance.bundleURL()) == fs::weakly_canonical(app))
            ++count;
    }
    return count;
}

// Installed sample apps whose feeds are on the local HTTPS site, with updates signed by an Ed25519
// key made for this run.
class UpdateSite {
public:
    UpdateSite() { maker.install(); }

    static std::string feedPath(const std::string& id) { return "/feeds/" + id + ".xml"; }
    static std::string feedURL(const std::string& id) {
        return support::TestSite::url(feedPath(id)).absoluteString();
    }

    fs::path apps() const { return dir.path() / "Applications"; }

    // Name.app in apps(): a sample app of `build` whose feed is on the site, signed with `keys`.
    fs::path install(const std::string& name, const std::string& id, const std::string& build,
                     const char* script = support::quitsOnTerminate) {
        const auto app = apps() / (name + ".app");
        support::writeSampleApp(app, id, build.empty() ? "1.0" : build + ".0", build, script);
        setInfo(app, {{"SUFeedURL", feedURL(id)}, {"SUPublicEDKey", keys.publicKeyBase64()}});
        return app;
    }

    // Build `build` of the app `name`, sealed by the maker, zipped, signed and served; its feed
    // item. `change` may alter the new bundle before it is zipped, and seal it itself.
    Offer publish(const std::string& name, const std::string& id, const std::string& build,
                  const std::string& display, const std::function<void(const fs::path&)>& change = {}) {
        const auto source = dir.path() / "published" / (id + "-" + build);
        const auto app = source / (name + ".app");
        support::writeSampleApp(app, id, display, build);
        setInfo(app, {{"SUFeedURL", feedURL(id)}, {"SUPublicEDKey", keys.publicKeyBase64()}});
        if (change) change(app);
        // An app of the box whose installed copy carries no seal takes only the maker's build.
        if (!platform::SUUpdateValidator::isSealed(app))
            platform::sealBundle(app, id, {}, maker.developerID());
        return serve(app, id, build, display);
    }

    // Zips, signs and serves an existing bundle as build `build`.
    Offer serve(const fs::path& app, const std::string& id, const std::string& build,
                const std::string& display) {
        const auto zip = app.parent_path() / (app.stem().string() + ".zip");
        support::zipItem(app, zip);
        const auto body = support::read(zip);
        const auto path = "/downloads/" + id + "-" + build + ".zip";
        site.serve(path, body);
        return {build, display, support::TestSite::url(path).absoluteString(), keys.signBase64(body),
                body.size()};
    }

    void offer(const std::string& id, const std::vector<Offer>& offers) {
        site.serve(feedPath(id), support::samples::feedOf(offers));
    }

    std::shared_ptr<const platform::HttpSession> session() const {
        return std::make_shared<const platform::HttpSession>(site.settings());
    }

    support::TempDir dir;
    support::TestSigning maker{dir.path() / "maker", std::string(CodeCheck::team)};
    support::EdKeys keys;
    support::TestSite site;
};

}  // namespace porvalis::test
