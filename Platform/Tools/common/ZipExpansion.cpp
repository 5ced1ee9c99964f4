#include "Platform/Tools/common/ZipExpansion.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>
#include <exception>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

#include "Platform/Executors/Cores.h"
#include "Platform/Tools/common/ArrivingExpansion.h"
#include "Platform/Tools/common/EntryWriter.h"
#include "Platform/Tools/common/FirstFailure.h"
#include "Platform/Tools/common/InDestination.h"
#include "Platform/Tools/common/Utf8Names.h"
#include "Platform/Tools/common/ZipListing.h"
#include "Platform/Tools/common/ZipReader.h"

namespace platform::tools {
namespace fs = std::filesystem;

namespace {

constexpr int mostWorkers = 8;

// One worker: takes runs until none is left or another worker failed.
void writeRuns(ZipReader& in, EntryWriter& out, const ZipListing& listing, std::atomic<std::size_t>& nextRun,
               const fs::path& archive, std::stop_token stop) {
    std::size_t place = 0;  // of the reader's next entry
    while (!stop.stop_requested()) {
        const auto run = nextRun.fetch_add(1, std::memory_order_relaxed);
        if (run >= listing.runs.size()) break;
        for (auto i = listing.runs[run].begin; i < listing.runs[run].end && !stop.stop_requested(); ++i) {
            // Runs are taken in the archive's order, so a reader only moves forward, passing
            // over the other workers' entries.
            archive_entry* entry = nullptr;
            for (; place <= listing.files[i]; ++place) entry = in.next();
            // Only what the listing checked as a file is written here, never a link.
            if (!entry || archive_entry_filetype(entry) != AE_IFREG)
                throw std::runtime_error(archive.string() + " changed while it was expanded");
            out.write(in.get(), entry, stop);
        }
    }
    out.close();
}

// Answers the digests of the files written.
WrittenDigests writeFiles(const ArchiveFile& file, const ZipListing& listing, ExpansionBudget& budget,
                          int workers) {
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(workers), listing.runs.size());
    std::deque<ZipReader> readers;
    std::deque<EntryWriter> writers;
    for (std::size_t i = 0; i < count; ++i) {
        readers.emplace_back(file);
        writers.emplace_back(fs::path(), budget);
    }
    FirstFailure failure;
    std::atomic<std::size_t> nextRun{0};
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < count; ++i) {
            threads.emplace_back([&, i] {
                const Utf8Names utf8;
                try {
                    writeRuns(readers[i], writers[i], listing, nextRun, file.name, failure.token());
                } catch (const std::exception&) {
                    failure.record(std::current_exception());
                }
            });
        }
    }
    failure.rethrow();
    WrittenDigests written;
    // The disk writer never opens a file already there, so two writes of one name fail before this;
    // should they not, no digest could say which bytes stayed.
    for (auto& writer : writers)
        if (!written.merge(writer.takeWritten())) throw std::runtime_error("a file was written twice");
    return written;
}

}  // namespace

int ZipExpansion::defaultWorkers() {
    return std::min(platform::usableCores(), mostWorkers);
}

ZipExpansion::ZipExpansion(int workers) : workers_(std::max(workers, 1)) {}

WrittenDigests ZipExpansion::expand(const fs::path& archive, const fs::path& destination,
                                    ExpansionBudget& budget) const {
    return inDestination(archive, destination, [&](const ArchiveFile& file, const fs::path& root) {
        ZipReader in(file);
        const auto listing = listZip(in, root);
        // Folders first, all of them, on this thread alone; the workers then only make files.
        EntryWriter folders({}, budget);
        for (const auto& folder : listing.folders) folders.write(nullptr, folder.get());
        auto written = writeFiles(file, listing, budget, workers_);
        for (const auto& link : listing.links) folders.write(nullptr, link.get());
        folders.close();
        return written;
    });
}

WrittenDigests ZipExpansion::expandGrowing(const fs::path& archive, const fs::path& destination,
                                           ExpansionBudget& budget, const GrowingArchive& growth) const {
    return inDestination(archive, destination, [&](ArchiveFile& file, const fs::path& root) {
        return expandArriving(file, growth, root, budget, workers_);
    });
}

}  // namespace platform::tools
