// One install of a sealed 100 MiB zip app of 4,000 files from the local site through the
// Installer and its live Env, against the same work done by the standard tools in the same run:
// `curl` download, `openssl dgst -sha256`, `bsdtar -xf`, `mv`. The Installer does strictly more
// (it also checks the seal of every file), yet should take at most 0.78 of the tool chain's time,
// and at most 1.45 of its own download: it hashes the body while it arrives and each file as the
// unpacker writes it, on the unpacker's threads, so its "digest and unpack" phase is the unpacking
// alone, and its seal check reads no file back.
// Two more rows unpack other shapes of zip beside `bsdtar -xf`, to show where writing on several
// threads gains: 10,000 files of 4 KiB (each file costs more than its bytes) and four of 25 MiB
// (few files to share out, each deflated on one thread).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>

#include "Platform/CodeSigning/Seal.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Process/Process.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Installer/Installer.h"
#include "tests/support/SampleApp.h"
#include "tests/support/SampleArchives.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"
#include "tests/support/TestSite.h"
#include "tests/support/ZipWriter.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using porvalis::Installer;
using porvalis::JobState;

namespace {

constexpr int fileCount = 4000;
constexpr std::size_t fileBytes = (100u << 20) / fileCount;
constexpr int rounds = 5;
const std::string appId = "com.quellmark.kestrin.bench";

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// `count` files of `bytes` each in one app, half random and half text, as an app's resources are.
std::vector<support::ZipEntry> resources(int count, std::size_t bytes) {
    std::vector<support::ZipEntry> entries = {{"Bench.app/", support::ZipEntry::Type::folder, "", 0755}};
    std::mt19937_64 random(5);
    for (int i = 0; i < count; ++i) {
        std::string content(bytes, ' ');
        if (i % 2 == 0) {
            for (auto& ch : content) ch = static_cast<char>(random());
        } else {
            for (std::size_t j = 0; j < content.size(); ++j)
                content[j] = "lorem ipsum dolor sit amet\n"[j % 27];
        }
        entries.push_back({"Bench.app/Contents/Resources/" + std::to_string(i % 40) + "/" + std::to_string(i),
                           support::ZipEntry::Type::file, std::move(content)});
    }
    return entries;
}

// The app of `resources(fileCount, fileBytes)`, sealed and notarized.
fs::path makeApp(const fs::path& dir, const support::TestSigning& signing) {
    const auto app = dir / "Bench.app";
    support::writeSampleApp(app, appId, "1.0", "7");
    for (const auto& entry : resources(fileCount, fileBytes)) {
        if (entry.type != support::ZipEntry::Type::file) continue;
        const auto file = dir / entry.name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << entry.content;
    }
    platform::sealBundle(app, appId, {}, signing.developerID());
    platform::notarizeBundle(app, signing.notary());
    return app;
}

void run(const std::vector<std::string>& command) {
    const auto result = platform::Process(command.front(), {command.begin() + 1, command.end()}).run();
    if (!result.succeeded()) throw std::runtime_error(command.front() + " failed: " + result.errorOutput);
}

struct Phases {
    double download = 0, digestAndUnpack = 0, seal = 0, move = 0;
    double total() const { return download + digestAndUnpack + seal + move; }
};

}  // namespace

int main() {
    support::TempDir dir;
    const support::TestSigning signing(dir.path() / "keys", std::string(porvalis::CodeCheck::team));
    signing.install();
    const auto app = makeApp(dir.path() / "source", signing);
    const auto zip = dir.path() / "Bench.zip";
    support::zipItem(app, zip);
    const auto digest = platform::Sha256::ofFile(zip);

    support::TestSite site;
    porvalis::Net::session().configure(site.settings());
    {
        std::ifstream in(zip, std::ios::binary);
        site.serve("/apps/bench.zip", {std::istreambuf_iterator<char>(in), {}});
    }
    const auto url = support::TestSite::url("/apps/bench.zip");
    const porvalis::PorvalisCatalog::Download download{url, porvalis::PorvalisCatalog::Download::Kind::zip,
                                                       digest.bytes, digest.hex()};
    const porvalis::PorvalisCatalog::Row row{appId,    "Bench", "", "", url, false, "1.0", 7, "26.0",
                                             download, {},      {}, {}, {},  {},    false, {}};

    // One install by the Installer, phase by phase from its change callback and the time spent in
    // the seal check.
    const auto root = dir.path() / "Applications";
    const auto install = [&] {
        fs::remove_all(root);
        fs::create_directories(root);
        std::mutex lock;
        std::map<std::size_t, Clock::time_point> entered;
        Clock::duration sealTime{};
        auto env = Installer::Env::live(root, "com.quellmark.kestrin.porvalis.bench", PORVALIS_HELPERS_DIR);
        env.judgeRoot = [](const fs::path&) { return porvalis::InstallRoot::Verdict::takesApps; };
        env.installedBuild = [](const std::string&) { return std::optional<std::string>{}; };
        const auto verify = env.verify;
        env.verify = [&](const fs::path& bundle, const std::string& id, porvalis::CodeCheck::Policy policy,
                         std::shared_ptr<const platform::WrittenDigests> written) {
            const auto start = Clock::now();
            verify(bundle, id, policy, std::move(written));
            sealTime = Clock::now() - start;
        };
        const auto start = Clock::now();
        JobState end = JobState::queued();
        {
            Installer installer(std::move(env), [&](const std::string&, const JobState& state) {
                std::lock_guard guard(lock);
                entered.emplace(state.value.index(), Clock::now());
                end = state;
            });
            installer.enqueue({row});
            installer.waitForAll();
        }
        if (end != JobState::installed(root / "Bench.app"))
            throw std::runtime_error("the install ended " + end.description());
        const auto verifying = entered.at(2), installing = entered.at(3), installed = entered.at(4);
        return Phases{seconds(verifying - start), seconds(installing - verifying - sealTime),
                      seconds(sealTime), seconds(installed - installing)};
    };

    // The same work by the standard tools on the same archive from the same site.
    const auto settings = site.settings();
    std::vector<std::string> curl = {"curl", "-sS", "--fail", "--cacert", settings.caFile->string()};
    for (const auto& entry : settings.connectTo) {
        curl.push_back("--connect-to");
        curl.push_back(entry);
    }
    const auto file = dir.path() / "tools" / "download.zip";
    const auto unpacked = dir.path() / "tools" / "unpacked";
    curl.insert(curl.end(), {"-o", file.string(), url.absoluteString()});
    const auto useTools = [&] {
        fs::remove_all(dir.path() / "tools");
        fs::remove_all(root);
        fs::create_directories(unpacked);
        fs::create_directories(root);
        const auto t0 = Clock::now();
        run(curl);
        const auto t1 = Clock::now();
        run({"openssl", "dgst", "-sha256", file.string()});
        run({"bsdtar", "-xf", file.string(), "-C", unpacked.string()});
        const auto t2 = Clock::now();
        run({"mv", (unpacked / "Bench.app").string(), (root / "Bench.app").string()});
        const auto t3 = Clock::now();
        return Phases{seconds(t1 - t0), seconds(t2 - t1), 0, seconds(t3 - t2)};
    };

    // Rounds alternate, so that a busy moment of a shared machine weighs on both sides alike.
    Phases ours{1e9}, tools{1e9};
    for (int i = 0; i < rounds; ++i) {
        if (const auto phases = install(); phases.total() < ours.total()) ours = phases;
        if (const auto phases = useTools(); phases.total() < tools.total()) tools = phases;
    }

    std::printf("%-22s %10s %10s\n", "phase (best of 5)", "Installer", "tools");
    std::printf("%-22s %9.3fs %9.3fs\n", "download", ours.download, tools.download);
    std::printf("%-22s %9.3fs %9.3fs\n", "digest and unpack", ours.digestAndUnpack, tools.digestAndUnpack);
    std::printf("%-22s %9.3fs %10s\n", "seal check", ours.seal, "-");
    std::printf("%-22s %9.3fs %9.3fs\n", "move into the root", ours.move, tools.move);
    std::printf("%-22s %9.3fs %9.3fs\n", "total", ours.total(), tools.total());

    // Unpacking alone, other shapes of zip: the Installer's unpacker against bsdtar.
    const struct {
        const char* name;
        int count;
        std::size_t bytes;
    } shapes[] = {{"unpack 10,000 x 4 KiB", 10000, 4096}, {"unpack 4 x 25 MiB", 4, std::size_t{25} << 20}};
    std::printf("%-22s %10s %10s\n", "(best of 5)", "Unpacker", "bsdtar");
    for (const auto& shape : shapes) {
        const auto shapeZip = dir.path() / "shape.zip";
        support::writeZip(shapeZip, resources(shape.count, shape.bytes));
        const auto work = dir.path() / "shape";
        const porvalis::Unpacker unpacker{PORVALIS_HELPERS_DIR};
        double unpack = 1e9, bsdtar = 1e9;
        for (int i = 0; i < rounds; ++i) {
            fs::remove_all(work);
            fs::create_directories(work);
            auto start = Clock::now();
            unpacker.unpack(shapeZip, porvalis::PorvalisCatalog::Download::Kind::zip, work);
            unpack = std::min(unpack, seconds(Clock::now() - start));
            fs::remove_all(work);
            fs::create_directories(work);
            start = Clock::now();
            run({"bsdtar", "-xf", shapeZip.string(), "-C", work.string()});
            bsdtar = std::min(bsdtar, seconds(Clock::now() - start));
        }
        std::printf("%-22s %9.3fs %9.3fs  ratio %.3f\n", shape.name, unpack, bsdtar, unpack / bsdtar);
    }
    std::printf("Installer / tools ratio: %.3f (target <= 0.78)\n", ours.total() / tools.total());
    std::printf("Installer's install / its download: %.3f (target <= 1.45)\n", ours.total() / ours.download);
    return 0;
}
