// Unpacker on a 100 MiB zip of 4,000 files against `bsdtar -xf` of the same archive, in one run:
// with the files written on several threads, the helper process, the entry checks and the tree
// check included, it should take at most 0.6 of bsdtar's time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "Platform/Process/Process.h"
#include "PorvalisCore/Unpack/Unpacker.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int fileCount = 4000;
constexpr std::size_t fileBytes = (100u << 20) / fileCount;
constexpr int rounds = 5;

// The time of `run` in a fresh `work` folder.
template <typename Work>
double seconds(const fs::path& work, Work run) {
    fs::remove_all(work);
    fs::create_directories(work);
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Half the files random (stored as they are), half text (deflated), as an app's resources are.
fs::path makeZip(const fs::path& dir) {
    std::mt19937_64 random(5);
    std::vector<support::ZipEntry> entries = {{"Bench.app/", support::ZipEntry::Type::folder, "", 0755}};
    for (int i = 0; i < fileCount; ++i) {
        std::string content(fileBytes, ' ');
        if (i % 2 == 0) {
            for (auto& ch : content) ch = static_cast<char>(random());
        } else {
            for (std::size_t j = 0; j < content.size(); ++j)
                content[j] = "lorem ipsum dolor sit amet\n"[j % 27];
        }
        entries.push_back({"Bench.app/Contents/Resources/" + std::to_string(i % 40) + "/" + std::to_string(i),
                           support::ZipEntry::Type::file, std::move(content)});
    }
    const auto zip = dir / "download.zip";
    support::writeZip(zip, entries);
    return zip;
}

}  // namespace

int main() {
    support::TempDir dir;
    const auto zip = makeZip(dir.path());
    const auto work = dir.path() / "work";
    const porvalis::Unpacker unpacker{PORVALIS_HELPERS_DIR};

    const platform::Process bsdtar("bsdtar", {"-xf", zip.string(), "-C", work.string()});
    // Rounds alternate, so that a busy moment of a shared machine weighs on both sides alike.
    double reference = 1e9, ours = 1e9;
    for (int i = 0; i < rounds; ++i) {
        reference = std::min(reference, seconds(work, [&] {
                                 const auto result = bsdtar.run();
                                 if (!result.succeeded())
                                     throw std::runtime_error("bsdtar failed: " + result.errorOutput);
                             }));
        ours = std::min(ours, seconds(work, [&] {
                            unpacker.unpack(zip, porvalis::PorvalisCatalog::Download::Kind::zip, work);
                        }));
    }

    std::printf("bsdtar -xf:       %.3f s (best of 5)\n", reference);
    std::printf("Unpacker::unpack: %.3f s (best of 5)\n", ours);
    std::printf("Unpacker / bsdtar ratio: %.3f (target <= 0.6)\n", ours / reference);
    return 0;
}
