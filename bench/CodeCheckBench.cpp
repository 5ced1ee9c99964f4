// Verifying a sealed bundle of 5,000 files and 200 MiB against hashing the same bytes with
// OpenSSL: the check should cost little more than reading and hashing what it covers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "Platform/CodeSigning/Seal.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "bench/HashFiles.h"
#include "bench/MedianReporter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;

constexpr int fileCount = 5000;
constexpr std::size_t totalBytes = 200u << 20;
const std::string identifier = "com.quellmark.kestrin.bench";

struct Sample {
    support::TempDir dir;
    support::TestSigning signing{dir.path(), std::string(porvalis::CodeCheck::team)};
    fs::path app = dir.path() / "Bench.app";
    std::vector<fs::path> files;

    Sample() {
        signing.install();
        support::makeApp(app, identifier);
        std::mt19937_64 random(7);
        std::vector<char> bytes(totalBytes / fileCount);
        for (int i = 0; i < fileCount; ++i) {
            for (auto& b : bytes) b = static_cast<char>(random());
            const auto file =
                app / "Contents/Resources" / std::to_string(i % 50) / (std::to_string(i) + ".bin");
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        platform::sealBundle(app, identifier, {}, signing.developerID());
        platform::notarizeBundle(app, signing.notary());
        for (const auto& entry : fs::recursive_directory_iterator(app))
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "_CodeSignature")
                files.push_back(entry.path());
    }
};

Sample& sample() {
    static Sample instance;
    return instance;
}

void verifyBundle(benchmark::State& state) {
    auto& s = sample();
    for (auto _ : state) porvalis::CodeCheck::verify(s.app, identifier, porvalis::CodeCheck::Policy::release);
}

// The reference: read and SHA-256 every sealed file, nothing else.
void hashFiles(benchmark::State& state) {
    auto& s = sample();
    for (auto _ : state) porvalis::bench::hashFiles(s.files);
}

// Medians of several repetitions, so that a burst of load on a shared machine skews neither side.
BENCHMARK(hashFiles)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(verifyBundle)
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
    if (const auto ratio = reporter.ratio("verifyBundle", "hashFiles"))
        std::printf("verify / hash ratio: %.3f (target <= 1.2)\n", *ratio);
    return 0;
}
