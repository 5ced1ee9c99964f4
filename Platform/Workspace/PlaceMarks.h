#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Files/FileIdentity.h"

namespace platform {

// The place layer's (PlaceReader's) record of the places that do not answer: the reads under way,
// the marks their overruns left, what each name's last read held, and who wants to know when a
// marked place answers again. Reads are named by a key (their kind and place); places by their
// names as PlaceReader writes them (lexically normal). It reads nothing itself, so any thread may
// ask it anything.
class PlaceMarks {
public:
    using Told = std::function<void(const std::filesystem::path& place)>;
    // The names whose last read's hold is remembered: past it, those not marked go.
    static constexpr std::size_t heldNames = 4096;

    // False while `name`, or a folder above it, is marked, by itself or by what a read of it held.
    bool answers(const std::filesystem::path& name) const;
    // Whether a read `key` of `name` gives nothing at once: the name does not answer, or a read of
    // another kind there went past its bound and still runs.
    bool refuses(const std::filesystem::path& name, const std::string& key) const;

    // The read `key` runs.
    void started(const std::string& key);
    // The read `key` of `name` holds `identity`: what it marks should it overrun, and what marks
    // the name too while marked.
    void held(const std::string& key, const std::filesystem::path& name, const FileIdentity& identity);
    // The read `key` of `name` went past its bound and still runs: what it held, else its name,
    // does not answer.
    void late(const std::string& key, const std::filesystem::path& name);
    // The read `key` of `name` ended: what it read answers, and whoever listens is told.
    void ended(const std::string& key, const std::filesystem::path& name);

    // Calls `told` with a place that did not answer once it answers again, on the thread whose
    // read ended, for as long as the value returned is kept.
    std::shared_ptr<const void> whenAnswering(Told told);

private:
    // Where a mark lies: what the read that overran held, else the name it read.
    using Spot = std::variant<FileIdentity, std::filesystem::path>;
    struct Mark {
        std::set<std::string> keys;  // the reads that went past their bound there
        std::filesystem::path name;  // the name read, which whenAnswering is told
    };

    bool underMark(const std::filesystem::path& name) const;
    void lift(const std::vector<Spot>& spots);

    mutable std::mutex mutex_;
    std::map<Spot, Mark> marks_;
    // The reads under way, by key, with what the disk's own reads among them hold.
    std::map<std::string, std::optional<FileIdentity>> running_;
    // What a read of each name held last: a mark there silences that name too.
    std::map<std::filesystem::path, FileIdentity> heldAt_;
    // The names with a read that went past its bound and has not ended, and those reads' keys.
    std::map<std::filesystem::path, std::set<std::string>> stuck_;
    std::vector<std::weak_ptr<const Told>> listeners_;
};

}  // namespace platform
