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
#include <vector>

namespace platform {

// The place layer's (PlaceReader's) record of the places that do not answer: the reads under way and
// the place each last reached (SteppedPath), the marks their overruns left, where each name's last
// read led, and who wants to know when a marked place answers again. Places are named as paths: a
// read's name as PlaceReader writes it (lexically normal), a place reached with its links resolved.
// It reads nothing itself, so any thread may ask it anything.
//
// A read that goes past its bound marks the place it last reached: the folder whose look-up hangs
// (a mount's root), or the place itself once reached (a folder whose listing hangs), never the name
// it was asked for when that led elsewhere. Should it move on (it was slow, on a busy machine, not
// stuck), its mark moves with it, and its own mark never stops it. A mark lifts when every read that
// overran there has ended, and only then: a read of the place that ends meanwhile lifts nothing. A
// read that ended never marks.
class PlaceMarks {
public:
    using Told = std::function<void(const std::filesystem::path& place)>;
    // The names whose last read's place is remembered: past it, those whose place is not marked go.
    static constexpr std::size_t heldNames = 4096;

    // False while `name`, or a folder above it, is marked, or where the last read of one of them led.
    bool answers(const std::filesystem::path& name) const;
    // The marked place that keeps `name` from answering, as answers finds it; none while it answers.
    std::optional<std::filesystem::path> silentAt(const std::filesystem::path& name) const;
    // Whether `name`, or a folder above it, is marked, by the name alone: a read of it gives nothing
    // at once. Where names lead is not asked: a read finds that out (reached).
    bool marked(const std::filesystem::path& name) const;
    // What to run a read of `key` under: `key` itself, unless a read of it went past its bound and
    // still runs; then another key, so that the read runs afresh rather than join that one.
    std::string runKey(const std::string& key) const;

    // The read `read` (a run key) of `name`, asked as `key`, runs.
    void started(const std::string& read, const std::string& key, const std::filesystem::path& name);
    // The read `read` reached `place` and asks the file system there next: false when `place` is
    // marked, or lies below a mark, and the read gives nothing.
    bool reached(const std::string& read, const std::filesystem::path& place);
    // The read `read` went past its bound and still runs: the place it last reached, else its name,
    // does not answer.
    void late(const std::string& read);
    // The read `read` ended: the marks it alone still held lift, and whoever listens is told.
    void ended(const std::string& read);

    // Calls `told` with a place that did not answer once it answers again, on the thread whose read
    // ended, for as long as the value returned is kept.
    std::shared_ptr<const void> whenAnswering(Told told);

private:
    struct Read {
        std::string key;
        std::filesystem::path name;
        std::optional<std::filesystem::path> at;  // the place it last reached
        // Where it went past its bound: its mark, which it holds until it ends.
        std::optional<std::filesystem::path> marked;
    };
    // The reads of one key that went past their bound and still run, and the run key of the next.
    struct Overran {
        std::size_t running = 0;
        std::string next;
    };

    const std::filesystem::path* markOver(const std::filesystem::path& place,
                                          const std::string& own = {}) const;
    const std::filesystem::path* silencing(const std::filesystem::path& name) const;

    mutable std::mutex mutex_;
    // Each marked place, with the reads that overran there and have not ended.
    std::map<std::filesystem::path, std::set<std::string>> marks_;
    std::map<std::string, Read> running_;
    std::map<std::string, Overran> overran_;
    unsigned long long runs_ = 0;
    // Where a read of each name last led: a mark there silences that name too.
    std::map<std::filesystem::path, std::filesystem::path> ledTo_;
    std::vector<std::weak_ptr<const Told>> listeners_;
};

}  // namespace platform
