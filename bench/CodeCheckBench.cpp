// Verifying a sealed bundle of 5,000 files and 200 MiB against hashing the same bytes with
// OpenSSL: the check should cost little more than reading and hashing what it covers.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "PorvalisCore/Installer/CodeCheck.h"
#include "bench/HashFiles.h"
#include "bench/MedianReporter.h"
#include "bench/SealedSample.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Sample {
    support::TempDir dir;
    porvalis::bench::SealedSample sealed{dir.path(), 5000, 200u << 20, true};
};

Sample& sample() {
    static Sample instance;
    return instance;
}

void verifyBundle(benchmark::State& state) {
    auto& s = sample();
    for (auto _ : state)
        porvalis::CodeCheck::verify(s.sealed.app, s.sealed.identifier, porvalis::CodeCheck::Policy::release);
}

// The reference: read and SHA-256 every sealed file, nothing else.
void hashFiles(benchmark::State& state) {
    auto& s = sample();
    for (auto _ : state) porvalis::bench::hashFiles(s.sealed.files);
}

BENCHMARK(hashFiles)->Apply(porvalis::bench::medianOfFive);
BENCHMARK(verifyBundle)->Apply(porvalis::bench::medianOfFive);

}  // namespace

int main(int argc, char** argv) {
    return porvalis::bench::runWithMedians(
        argc, argv, [] { sample(); },
        [](const auto& medians) {
            medians.printRatio("verify / hash ratio", "verifyBundle", "hashFiles", "<= 1.2");
        });
}
