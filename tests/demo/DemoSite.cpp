#include "tests/demo/DemoSite.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "BuildSettings.h"
#include "KestrinKit/Updates/ReleaseDay.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Process/Process.h"
#include "tests/support/Files.h"

namespace demo {
namespace {

namespace fs = std::filesystem;

// The shipped catalog inside the built hub's resources.
nlohmann::json shippedCatalog(const fs::path& builtApp) {
    const auto core =
        platform::Bundle::open(builtApp / "Contents" / "Resources" / "PorvalisCore_PorvalisCore.bundle");
    const auto file = core ? core->resource("porvalis-catalog.json") : std::nullopt;
    if (!file) throw std::runtime_error("no shipped catalog in " + builtApp.string());
    return nlohmann::json::parse(support::read(*file));
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A sample app that shows a small window (X11's xmessage) until it is closed or told to quit;
// without xmessage it runs unseen until told to quit.
std::string windowScript(const std::string& name, const std::string& version) {
    const auto text = shellQuoted(name + " " + version + ": a sample app of the Porvalis demo.");
    return "#!/bin/sh\ntrap 'kill $! 2>/dev/null; exit 0' TERM\n"
           "if command -v xmessage >/dev/null; then\n"
           "  xmessage -center -buttons Quit -title " +
           shellQuoted(name) + " " + text + " &\nelse\n  sleep infinity &\nfi\nwait $!\n";
}

std::int64_t number(const std::string& text) {
    std::int64_t value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && rest == text.data() + text.size() ? value : 0;
}

// "1.0.0" -> "1.1.0": the next minor version, for the newer hub's display version.
std::string nextVersion(const std::string& version) {
    const auto first = version.find('.');
    if (first == std::string::npos) return std::to_string(number(version) + 1);
    const auto second = version.find('.', first + 1);
    const auto minor =
        version.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    return version.substr(0, first + 1) + std::to_string(number(minor) + 1) +
           (second == std::string::npos ? "" : version.substr(second));
}

bool isElf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    char magic[4] = {};
    return stream.read(magic, sizeof magic) && std::string_view(magic, sizeof magic) == "\177ELF";
}

// Takes the debug information out of every program of `bundle`. It is most of a built hub's size
// and the demo never reads it; without it the newer hub packs in a fraction of the time. A program
// that is not ELF (a test's stand-in script) stays as it is.
void stripDebugInfo(const fs::path& bundle) {
    for (const auto& entry : fs::recursive_directory_iterator(bundle)) {
        if (!entry.is_regular_file() || entry.is_symlink() || !isElf(entry.path())) continue;
        const auto result =
            platform::Process(PORVALIS_OBJCOPY, {"--strip-debug", entry.path().string()}).run();
        if (!result.succeeded())
            throw std::runtime_error("objcopy could not strip " + entry.path().string() + ": " +
                                     result.output + result.errorOutput);
    }
}

}  // namespace

DemoSite::DemoSite(const fs::path& builtApp, const fs::path& folder)
    : site_(folder),
      signing_(folder / "signing", build::teamIdentifier),
      shelf_(site_, folder / "published"),
      hub_(builtApp, folder, site_) {
    stripDebugInfo(hub_.path());
    const auto apps = folder / "apps";
    auto rows = shippedCatalog(builtApp).at("apps");
    for (auto& row : rows) {
        const auto id = row.at("id").get<std::string>();
        const auto name = row.at("name").get<std::string>();
        const auto version = row.value("version", std::string("1.0"));
        const auto build = std::to_string(row.value("build", 1));
        const auto app =
            shelf_.make(apps / id / build, name, id, version, build, &signing_, windowScript(name, version));
        row["download"] = shelf_.publish(app, id, build, version).download;
        shelf_.offer(id, {});
        // One update on offer, for the first app that is not a menu-bar app.
        if (updatedApp_.empty() && !row.value("menuBar", false)) {
            updatedApp_ = name;
            const auto next = std::to_string(number(build) + 1);
            const auto newer = shelf_.make(apps / id / next, name, id, updateVersion, next, &signing_,
                                           windowScript(name, updateVersion));
            shelf_.offer(id, {shelf_.publish(newer, id, next, updateVersion).offer});
        }
    }

    // The hub's copy takes its own updates from the site, and a newer build of it is on offer there
    // and in the catalog.
    const auto hubId = hub_.identifier();
    hub_.setInfo({{"KSCatalogURL", support::TestSite::url(support::AppShelf::catalogPath()).absoluteString()},
                  {"KSSiteURL", support::TestSite::url("/").absoluteString()},
                  {"SUFeedURL", support::TestSite::url(support::AppShelf::feedPath(hubId)).absoluteString()},
                  {"SUPublicEDKey", shelf_.publicKey()},
                  {"KSInstallRoot", (fs::absolute(folder) / "home" / "Applications").string()}});
    hub_.setAnchors(signing_.anchors());
    const auto running = platform::Bundle::open(hub_.path());
    const auto build = std::to_string(number(running->infoString("CFBundleVersion").value_or("1")) + 1);
    newerHub_ = nextVersion(running->infoString("CFBundleShortVersionString").value_or("1.0.0"));
    const auto newer = folder / "published" / "hub" / hub_.path().filename();
    fs::create_directories(newer.parent_path());
    fs::copy(hub_.path(), newer, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // Its own release day, as a build made today carries.
    support::HubBundle::setInfo(
        newer, {{"CFBundleVersion", build},
                {"CFBundleShortVersionString", newerHub_},
                {"KSReleaseDate", kestrin::ReleaseDay(std::chrono::system_clock::now()).description()}});
    shelf_.offer(hubId, {shelf_.publish(newer, hubId, build, newerHub_).offer});

    shelf_.serveCatalog(
        rows, {{"version", newerHub_}, {"build", number(build)}, {"releases", nlohmann::json::array()}});
}

}  // namespace demo
