// The seal look of the check before a start at an unchanged installed copy of 100 MiB in 4,000
// files, against that copy's first seal check, and that first check against hashing its bytes with
// OpenSSL: an unchanged copy should cost a walk of its items, not a hash, and its first check little
// more than reading and hashing what it covers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "Platform/Files/ResolvedPath.h"
#include "Porvalis/Model/StartCheck.h"
#include "PorvalisCore/Installed/SealedCopies.h"
#include "bench/HashFiles.h"
#include "bench/MedianReporter.h"
#include "bench/SealedSample.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A copy of 100 MiB in 4,000 files in an Applications folder no other user can change, as the hub
// installs it.
struct Sample {
    support::TempDir dir{support::ownFolder()};
    porvalis::bench::SealedSample sealed{platform::resolvedPath(dir.path()) / "Applications", 4000,
                                         100u << 20, false};
};

Sample& sample() {
    static Sample instance;
    return instance;
}

// The first seal check of the copy: its signature, the walk of its items and the hash of its files.
void firstSealCheck(benchmark::State& state) {
    auto& s = sample();
    for (auto _ : state) {
        porvalis::SealedCopies seals;
        benchmark::DoNotOptimize(seals.holds(s.sealed.app, s.sealed.identifier));
    }
}

// The seal look of the check before a start at the copy unchanged since its seal last held.
void startCheckSealLook(benchmark::State& state) {
    auto& s = sample();
    porvalis::SealedCopies seals;
    if (!seals.holds(s.sealed.app, s.sealed.identifier))
        state.SkipWithError("the sample's seal does not hold");
    for (auto _ : state) benchmark::DoNotOptimize(seals.holds(s.sealed.app, s.sealed.identifier));
}

// The whole check before a start, for what the judgement of who can change the copy adds.
void wholeStartCheck(benchmark::State& state) {
    auto& s = sample();
    const auto seals = std::make_shared<porvalis::SealedCopies>();
    const auto refused = std::make_shared<porvalis::RefusedCopies>(
        s.dir.path() / "refused-copies.json", porvalis::RefusedCopies::Earlier{},
        platform::Logger("com.quellmark.kestrin.bench", "startCheck"));
    const porvalis::StartCheck check;
    const porvalis::InstalledCopy copy{s.sealed.app, "1.0", "1"};
    if (check.ask(copy, s.sealed.identifier, seals, refused)) state.SkipWithError("the sample is refused");
    for (auto _ : state) benchmark::DoNotOptimize(check.ask(copy, s.sealed.identifier, seals, refused));
}

// The reference: read and SHA-256 every sealed file, nothing else.
void hashFiles(benchmark::State& state) {
    auto& s = sample();
    for (auto _ : state) porvalis::bench::hashFiles(s.sealed.files);
}

BENCHMARK(hashFiles)->Apply(porvalis::bench::medianOfFive);
BENCHMARK(firstSealCheck)->Apply(porvalis::bench::medianOfFive);
BENCHMARK(startCheckSealLook)->Apply(porvalis::bench::medianOfFive);
BENCHMARK(wholeStartCheck)->Apply(porvalis::bench::medianOfFive);

}  // namespace

int main(int argc, char** argv) {
    return porvalis::bench::runWithMedians(
        argc, argv, [] { sample(); },
        [](const auto& medians) {
            medians.printRatio("start check's seal look / first seal check", "startCheckSealLook",
                               "firstSealCheck", "<= 0.1");
            medians.printRatio("first seal check / hash ratio", "firstSealCheck", "hashFiles", "<= 1.2");
            medians.printRatio("whole start check / first seal check", "wholeStartCheck", "firstSealCheck");
        });
}
