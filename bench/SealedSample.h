#pragma once
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Platform/CodeSigning/Seal.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "tests/support/TestSigning.h"

namespace porvalis::bench {

// A sample app of the maker's, `Bench.app` in `folder`, of `fileCount` files of random bytes,
// `totalBytes` in all, sealed (and notarized when asked) by a hierarchy the process trusts, with
// every sealed file listed for the reference hash (hashFiles).
struct SealedSample {
    static constexpr const char* identifier = "com.quellmark.kestrin.bench";
    support::TestSigning signing;
    std::filesystem::path app;
    std::vector<std::filesystem::path> files;

    SealedSample(const std::filesystem::path& folder, int fileCount, std::size_t totalBytes, bool notarized)
        : signing(folder / "ca", std::string(CodeCheck::team)), app(folder / "Bench.app") {
        namespace fs = std::filesystem;
        signing.install();
        support::makeApp(app, identifier);
        std::mt19937_64 random(7);
        std::vector<char> bytes(totalBytes / static_cast<std::size_t>(fileCount));
        for (int i = 0; i < fileCount; ++i) {
            for (auto& b : bytes) b = static_cast<char>(random());
            const auto file =
                app / "Contents/Resources" / std::to_string(i % 50) / (std::to_string(i) + ".bin");
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        platform::sealBundle(app, identifier, {}, signing.developerID());
        if (notarized) platform::notarizeBundle(app, signing.notary());
        for (const auto& entry : fs::recursive_directory_iterator(app))
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "_CodeSignature")
                files.push_back(entry.path());
    }
};

}  // namespace porvalis::bench
