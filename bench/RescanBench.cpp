// One rescan of the installed copies with ten unchanged copies of 50 MiB each in the user's
// Downloads folder, sealed by the maker, against the same rescan with none there, and against a
// first scan of the ten, which hashes them. A copy whose items have not changed since its seal last
// held is not hashed again, so what the ten add to a rescan should be a small part of hashing
// them. The scan is the one the model runs: the workspace's look-up made for the scan, the running
// test and the seal check through SealedCopies, over both Applications folders.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Platform/CodeSigning/Seal.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Installed/InstalledScan.h"
#include "PorvalisCore/Installed/SealedCopies.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Removal/AppControl.h"
#include "bench/MedianReporter.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;
using namespace porvalis;

constexpr int copyCount = 10;
constexpr std::size_t copyBytes = 50u << 20;

std::vector<std::string> catalogIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < copyCount; ++i) ids.push_back("com.quellmark.kestrin.bench" + std::to_string(i));
    return ids;
}

// A home folder no other user can change, with its Applications and Downloads folders.
struct Home {
    support::TempDir dir{support::ownFolder()};

    Home() {
        fs::create_directories(dir.path() / "Applications");
        fs::create_directories(dir.path() / "Downloads");
    }
    // Sets the environment the look-up reads its places from while it lives.
    support::ScopedEnv use() const {
        return {{"HOME", dir.path().string()}, {"XDG_CONFIG_HOME", (dir.path() / ".config").string()}};
    }
};

struct Sample {
    support::TempDir keys;
    support::TestSigning signing{keys.path(), std::string(CodeCheck::team)};
    Home empty, full;

    Sample() {
        signing.install();
        std::mt19937_64 random(7);
        std::string bytes(copyBytes, '\0');
        for (auto& b : bytes) b = static_cast<char>(random());
        for (int i = 0; i < copyCount; ++i) {
            const auto id = catalogIds()[i];
            const auto app = full.dir.path() / "Downloads" / ("Bench " + std::to_string(i) + ".app");
            support::makeApp(app, id);
            bytes[0] = static_cast<char>(i);
            fs::create_directories(app / "Contents" / "Resources");
            std::ofstream(app / "Contents" / "Resources" / "data.bin", std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            platform::sealBundle(app, id, {}, signing.developerID());
        }
    }
};

Sample& sample() {
    static Sample instance;
    return instance;
}

std::map<std::string, std::vector<InstalledCopy>> scan(const Home& home, SealedCopies& seals) {
    return InstalledScan{
        {InstallRoot::system(), home.dir.path() / "Applications"},
        InstalledScan::workspaceLookup(),
        AppControl::running,
        [&](const fs::path& bundle, const std::string& id) { return seals.holds(bundle, id); }}
        .scan(catalogIds());
}

void rescan(benchmark::State& state, const Home& home, std::size_t expected) {
    const auto env = home.use();
    SealedCopies seals;
    if (scan(home, seals).size() != expected) state.SkipWithError("the copies were not all found");
    for (auto _ : state) benchmark::DoNotOptimize(scan(home, seals));
}

void rescanWithNone(benchmark::State& state) {
    rescan(state, sample().empty, 0);
}
void rescanWithTen(benchmark::State& state) {
    rescan(state, sample().full, copyCount);
}
// A scan that knows no seal yet, as the first after the hub starts.
void firstScanWithTen(benchmark::State& state) {
    const auto env = sample().full.use();
    for (auto _ : state) {
        SealedCopies seals;
        benchmark::DoNotOptimize(scan(sample().full, seals));
    }
}

// Medians of several repetitions, so that a burst of load on a shared machine skews neither side.
BENCHMARK(rescanWithNone)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(rescanWithTen)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(firstScanWithTen)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    sample();
    porvalis::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto none = reporter.median("rescanWithNone"), ten = reporter.median("rescanWithTen"),
               first = reporter.median("firstScanWithTen");
    if (none && ten) std::printf("rescan with ten / with none: %.3f\n", *ten / *none);
    if (none && ten && first)
        std::printf("what the ten add to a rescan / to a first scan: %.3f (target <= 0.1)\n",
                    (*ten - *none) / (*first - *none));
    return 0;
}
