// Sha256::ofFile of a 512 MiB file against `openssl dgst -sha256` of the same file, in one run:
// the chunked read must cost no more than the reference tool's own reading and hashing.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "Platform/Crypto/Sha256.h"
#include "Platform/Process/Process.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::size_t fileBytes = 512u << 20;
constexpr int rounds = 3;

// Times `work` `rounds` times and keeps the shortest, the run least disturbed by the rest of the
// machine. The start value of 1e9 seconds only has to exceed any real run, so that the first round
// replaces it.
template <typename Work>
double bestSeconds(Work work) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main() {
    support::TempDir dir;
    const auto file = dir.path() / "download.dmg";
    {
        // The fixed seed gives the same bytes on every run. 512 blocks of 1 MiB make up the file,
        // and the inner scope closes `out`, so everything is written out before the first timed
        // read.
        std::mt19937_64 random(11);
        std::vector<std::uint64_t> block((1u << 20) / sizeof(std::uint64_t));
        std::ofstream out(file, std::ios::binary);
        for (std::size_t written = 0; written < fileBytes; written += 1u << 20) {
            for (auto& word : block) word = random();
            out.write(reinterpret_cast<const char*>(block.data()), 1 << 20);
        }
    }

    const platform::Process openssl("openssl", {"dgst", "-sha256", file.string()});
    std::string digest;
    const double reference = bestSeconds([&] {
        // The time includes starting the openssl process; a failed run throws, so it can't pass
        // for a fast one.
        const auto result = openssl.run();
        if (!result.succeeded()) throw std::runtime_error("openssl failed: " + result.errorOutput);
    });
    const double ours = bestSeconds([&] { digest = platform::Sha256::ofFile(file).hex(); });

    // 512 is `fileBytes` in MiB and must change with it.
    std::printf("openssl dgst -sha256: %.3f s (%.0f MiB/s)\n", reference, 512 / reference);
    std::printf("Sha256::ofFile:       %.3f s (%.0f MiB/s) %s\n", ours, 512 / ours, digest.c_str());
    std::printf("Sha256 / openssl ratio: %.3f (target <= 1.1)\n", ours / reference);
    return 0;
}
