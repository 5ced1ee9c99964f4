// The expansion of an archive as it arrives reads bytes no digest has checked yet: whatever they
// are, and however they arrive, it must neither crash, nor hang, nor leave anything behind when it
// fails. The input's first four bytes choose how the rest arrives: the sizes of its pieces, and
// whether its writer ever says it is whole; the rest is the archive, written into a folder of its
// own and expanded into a staging folder there, both removed after each run.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/RemoveTree.h"
#include "Platform/Tools/common/ExpansionBudget.h"
#include "Platform/Tools/common/GrowingArchive.h"
#include "Platform/Tools/common/ZipExpansion.h"

namespace fs = std::filesystem;
using platform::tools::ExpansionBudget;
using platform::tools::GrowingArchive;
using platform::tools::ZipExpansion;

namespace {

// Enough for any archive the fuzzer makes, little enough that a bomb costs nothing.
constexpr std::uint64_t expansionLimit = std::uint64_t{16} << 20;

// Writes `bytes` into `archive` in pieces chosen by `seed`, telling on `telling` how far it is final
// after each, then that it is whole unless the seed's lowest bit says it never will be.
void arrive(const fs::path& archive, std::string_view bytes, std::uint32_t seed,
            const platform::FileDescriptor& telling) {
    std::minstd_rand pieces(seed >> 1);
    std::ofstream out(archive, std::ios::binary);
    for (std::size_t at = 0; at < bytes.size();) {
        const auto end = std::min(bytes.size(), at + 1 + pieces() % 4096);
        out.write(bytes.data() + at, static_cast<std::streamsize>(end - at));
        out.flush();
        telling.writeAll(std::to_string(end) + "\n");
        at = end;
    }
    if ((seed & 1) == 0) telling.writeAll("end\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint32_t seed = data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t{data[3]} << 24;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
    std::string folder = (fs::temp_directory_path() / "arriving-fuzz-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 0;
    const fs::path root = folder;
    const auto archive = root / "arriving.zip";
    std::ofstream(archive, std::ios::binary).flush();
    int fds[2];
    if (::pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const platform::FileDescriptor reading(fds[0]);
    GrowingArchive growth;
    {
        std::jthread following([&] { growth.follow(reading.get()); });
        std::jthread writing(
            [&, telling = platform::FileDescriptor(fds[1])] { arrive(archive, bytes, seed, telling); });
        ExpansionBudget budget(expansionLimit);
        try {
            ZipExpansion(2).expandGrowing(archive, root / "staging", budget, growth);
        } catch (const std::exception&) {
            // A failed run leaves its staging folder as it found it: empty.
            if (fs::exists(root / "staging") && !fs::is_empty(root / "staging")) std::abort();
        }
    }
    platform::removeTree(root);
    return 0;
}
