/*
 * Runs the publishing command as a child process on a temporary source tree, then hands the
 * catalog it wrote to the library code that reads it. One test compiles listings, feeds and
 * screenshot records into a catalog and shows that compiling again changes nothing. The other
 * seals, notarizes and zips a sample app, has the command write its row, and installs from that
 * row through a test site, so the command and the installer must agree on what a row says.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "Platform/CodeSigning/Seal.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Installer/Installer.h"
#include "PorvalisCore/Publishing/Listing.h"
#include "PorvalisCore/Publishing/ListingCompile.h"
#include "PorvalisCore/tests/JobStatePrinting.h"
#include "tests/support/SampleApp.h"
#include "tests/support/SampleArchives.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"
#include "tests/support/TestSite.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace porvalis;

namespace {

// The status stays -1 unless the child exits by itself, so a command ended by a signal can't pass
// for exit code 0.
struct Run {
    int status = -1;
    std::string out;
};

// The maintainers' command, as they run it.
Run publish(const std::string& arguments) {
    Run run;
    // The shell splits the arguments, so paths must come through quoted(). Standard error joins
    // the captured text, which lets a failed expectation print the command's messages and makes an
    // expected empty output cover both streams.
    auto* pipe = ::popen((std::string(PORVALIS_PUBLISH) + " " + arguments + " 2>&1").c_str(), "r");
    std::array<char, 4096> buffer{};
    // Reads until end of file before closing, since a child still writing to a closed pipe would
    // be cut off.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Single quotes keep spaces and dollar signs from the shell; the path itself must hold no single
// quote.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string site(const std::string& path) {
    return "https://" + std::string(build::siteDomain) + path;
}

std::string feed(const std::string& version, int build) {
    return "<rss><channel>\n<item>\n<title>Version " + version + "</title>\n<sparkle:shortVersionString>" +
           version + "</sparkle:shortVersionString>\n<sparkle:version>" + std::to_string(build) +
           "</sparkle:version>\n<pubDate>Mon, 01 Dec 2025 10:00:00 "
           "+0000</pubDate>\n</item>\n</channel></rss>\n";
}

class PublishingEndToEnd : public ::testing::Test {
protected:
    // Parent folders come first because a stream doesn't create them. The temporary stream closes
    // at the end of its statement, so the file is complete before a command reads it.
    void put(const fs::path& path, const std::string& text) const {
        fs::create_directories((root() / path).parent_path());
        std::ofstream(root() / path, std::ios::binary) << text;
    }
    fs::path root() const { return dir.path() / "dev"; }
    std::string catalog() const {
        std::ifstream in(root() / Listing::catalogPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The version ties two files together: 1.0 is both the reviewedFor value and the name of
    // notes/1.0.txt.
    void listing(const std::string& app, const std::string& id, const std::string& version) const {
        put("Apps/" + app + "/listing/listing.json",
            json{{"id", id}, {"reviewedFor", version}, {"line", app + " line"}, {"points", {"One", "Two"}}}
                .dump());
        put("Apps/" + app + "/listing/notes/" + version + ".txt", "What changed in " + version + ".\n");
    }

    // Folder velvik and name Velvik give the path /dl/velvik/Velvik.zip, the one the installer
    // test serves.
    json row(const std::string& id, const std::string& name, const std::string& folder, int build) const {
        return {{"id", id},
                {"name", name},
                {"url", site("/" + folder)},
                {"version", "1.0"},
                {"build", build},
                {"download",
                 {{"url", site("/dl/" + folder + "/" + name + ".zip")},
                  {"kind", "zip"},
                  {"bytes", 10},
                  {"sha256", std::string(64, 'a')}}}};
    }

    support::TempDir dir;
};

}  // namespace

TEST_F(PublishingEndToEnd, CompilesDecodesAndSettles) {
    listing("Velvik", "com.quellmark.kestrin.velvik", "1.0");
    listing("Orla", "com.quellmark.kestrin.orla", "1.0");
    // The hub has a listing and a feed but no row in the starting catalog; it is expected in the
    // catalog's hub field, not among the two apps.
    listing("Porvalis", std::string(Listing::hubId), "2.0");
    put(std::string(Listing::catalogPath), json{{"schema", 1},
                                                {"apps",
                                                 {row("com.quellmark.kestrin.velvik", "Velvik", "velvik", 10),
                                                  row("com.quellmark.kestrin.orla", "Orla", "orla", 3)}}}
                                               .dump());
    put("public/static/porvalis/velvik/appcast.xml", feed("1.0", 10));
    put("public/static/porvalis/orla/appcast.xml", feed("1.0", 3));
    put("public/static/porvalis/appcast.xml", feed("2.0", 20));
    const std::string digest(64, 'b');
    for (const auto& folder : {"velvik", "orla"}) {
        // The folder below the app's is its build, 10 or 3, the same number as in its row and
        // feed. The comparison goes through std::string because == on two C strings would compare
        // addresses.
        put(std::string(Listing::shotsPath) + "/" + folder + "/" +
                (folder == std::string("velvik") ? "10" : "3") + "/listing-shots.json",
            json{{"shots",
                  {{{"name", "main"},
                    {"caption", "Main"},
                    {"dark", {{"file", "main-dark.png"}, {"sha256", digest}}},
                    {"light", {{"file", "main-light.png"}, {"sha256", digest}}}}}}}
                .dump());
    }

    const auto first = publish("compile --write --root " + quoted(root()));
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("written: " + std::string(Listing::catalogPath)), std::string::npos)
        << first.out;

    const auto decoded = PorvalisCatalog::decode(catalog());
    const auto* compiled = decoded.asCatalog();
    // A null pointer or a wrong count stops the test here, before the lines below dereference or
    // index.
    ASSERT_TRUE(compiled);
    ASSERT_EQ(compiled->apps.size(), 2u);
    EXPECT_EQ(compiled->apps[0].line, "Velvik line");
    EXPECT_EQ(compiled->apps[0].screenshots.size(), 1u);
    ASSERT_EQ(compiled->apps[1].releases.size(), 1u);
    EXPECT_EQ(compiled->apps[1].releases[0].notes, std::vector<std::string>{"What changed in 1.0."});
    ASSERT_TRUE(compiled->hub);
    // The number 20 stands only in the hub's feed, so it must have been read from there.
    EXPECT_EQ(compiled->hub->build, 20);

    // Without --write the command only reports; silence and exit code 0 mean the catalog is
    // already up to date. The library call below asks the same directly.
    const auto again = publish("compile --root " + quoted(root()));
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_TRUE(Listing::compile(root(), Listing::readAll(root() / "Apps")).changed.empty());
}

TEST_F(PublishingEndToEnd, RowFromSealedAppIsAcceptedByTheInstaller) {
    const support::TestSigning signing(dir.path() / "pki", std::string(CodeCheck::team));
    signing.install();
    const std::string id = "com.quellmark.kestrin.velvik";
    const auto app = dir.path() / "build" / "Velvik.app";
    support::writeSampleApp(app, id, "1.0", "12");
    // The order matters: a change to the bundle after sealing would break its seal, and the
    // archive must hold the bundle as sealed and notarized.
    platform::sealBundle(app, id, {}, signing.developerID());
    platform::notarizeBundle(app, signing.notary());
    const auto zip = dir.path() / "Velvik.zip";
    support::zipItem(app, zip);

    // The starting row has build 1 while the app has build 12. The command must replace this row,
    // matched by id, as one app is expected afterwards.
    put(std::string(Listing::catalogPath),
        json{{"apps", json::array({row(id, "Velvik", "velvik", 1)})}}.dump());
    const auto url = site("/dl/velvik/Velvik.zip");
    const auto made = publish("row --app " + quoted(app) + " --archive " + quoted(zip) + " --url " + url +
                              " --catalog " + quoted(root() / Listing::catalogPath) + " --put 2026-01-02");
    ASSERT_EQ(made.status, 0) << made.out;

    const auto decoded = PorvalisCatalog::decode(catalog());
    ASSERT_TRUE(decoded.asCatalog());
    ASSERT_EQ(decoded.asCatalog()->apps.size(), 1u);
    const auto& published = decoded.asCatalog()->apps[0];
    ASSERT_TRUE(published.download);
    EXPECT_EQ(decoded.asCatalog()->updated, "2026-01-02");

    support::TestSite server;
    {
        std::ifstream in(zip, std::ios::binary);
        server.serve("/dl/velvik/Velvik.zip", {std::istreambuf_iterator<char>(in), {}});
    }
    // The row's address names the real site domain, so the session takes the test site's settings
    // before the installer downloads anything.
    Net::session().configure(server.settings());
    const auto applications = dir.path() / "Applications";
    fs::create_directories(applications);
    auto env =
        Installer::Env::live(applications, "com.quellmark.kestrin.porvalis.tests", PORVALIS_HELPERS_DIR);
    // Reports no installed build for any id, so the result doesn't depend on what this machine has
    // installed.
    env.installedBuild = [](const std::string&) { return std::optional<std::string>{}; };
    std::optional<JobState> last;
    std::mutex lock;
    {
        // Each state overwrites the one before, so last ends as the final one. Both it and the
        // lock are declared outside this block because the callback holds references to them.
        Installer installer(std::move(env), [&](const std::string&, const JobState& state) {
            std::lock_guard guard(lock);
            last = state;
        });
        installer.enqueue({published});
        installer.waitForAll();
    }
    // Read without the lock, as the installer is finished and destroyed by now. Had no state been
    // reported, last would be empty and the comparison would fail.
    EXPECT_EQ(last, JobState::installed(applications / "Velvik.app"));

    const auto item = dir.path() / "item.xml";
    // The item repeats the app's version and build 12 and takes its length from the published row,
    // so the check compares a feed item that agrees with the catalog.
    std::ofstream(item) << "<item><sparkle:shortVersionString>1.0</sparkle:shortVersionString>"
                           "<sparkle:version>12</sparkle:version>\n<enclosure url=\""
                        << url << "\" length=\"" << published.download->bytes << "\"/></item>";
    const auto check = publish("check --catalog " + quoted(root() / Listing::catalogPath) + " --id " + id +
                               " --item " + quoted(item));
    EXPECT_EQ(check.status, 0) << check.out;
}
