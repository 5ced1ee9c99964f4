#pragma once
#include <any>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Executors/BoundedWait.h"
#include "Platform/Executors/Executor.h"
#include "Platform/Files/FileIdentity.h"

namespace platform {

// The one way to read a place that may not answer (an app's copy, an install root, Downloads or
// Desktop, staging): a link into a network mount that hangs holds only itself. Each read runs on a
// thread of the layer's and is waited for up to `wait` from its start; one that has not answered by
// then gives nothing to that call, and calls that ask for the same read while it still hangs join it
// rather than start another (BoundedWait). Reads of one folder's items hold at most a few threads
// at once, and all reads a bounded number: a folder of thousands of items is read in turns. Work
// that a read spreads over threads (a folder walk) runs its helpers on these threads too, within
// the same bound (HelperThreads).
//
// Once a read has waited past its bound, the place it was stuck in and everything below it do not
// answer (answers): later reads there give nothing at once, so a hung mount costs one wait in all.
// A read steps to its place one name at a time (SteppedPath), so the layer knows, without asking the
// kernel, what it was stuck in: the folder whose look-up hangs (a mount's root, a folder in it), or
// the place itself once reached (a folder whose listing hangs) (PlaceMarks). The mark lies there,
// never on the name asked when that led elsewhere, nor on a folder above it. A name whose last read
// led into a marked place is marked with it (answers, silentAt) until a read of it leads elsewhere:
// a read of a name that is not itself marked steps to its place afresh, and gives nothing as soon as
// it reaches a mark, before it asks anything there. A mark lifts when the reads that overran there
// end, and only then; then whoever asked whenAnswering is told. No look at its attributes, and no
// other read of the place that ends, lifts it sooner: a place whose read hangs while its attributes
// answer holds one thread and stays marked until that read ends. A read for which the system starts
// no thread gives nothing and marks nothing: that refusal says nothing of the place. Copies share
// their reads, threads and marks. Any thread but the window's (forbidThread).
class PlaceReader {
    struct State;
    // A read under way, or none asked for when its place did not answer; get waits for it up to its
    // bound and marks its place as not answering when it started and did not end by then.
    class Started {
    public:
        bool wait(std::stop_token stop) const;
        std::optional<std::any> get() const;
        void then(Executor onto,
                  std::function<void(std::optional<std::any>, std::exception_ptr)> answer) const;

    private:
        friend PlaceReader;
        std::shared_ptr<State> state_;
        std::string key_;   // its kind and place
        std::string read_;  // the run it asked for (PlaceMarks::runKey)
        std::optional<BoundedWait<std::any>::Pending> pending_;
    };

public:
    // Where a place leads and who could change it (platform::othersCanChange), judged together so
    // that a link into a mount that hangs holds neither the judgement nor its caller.
    struct Standing {
        std::filesystem::path resolved;  // links resolved (platform::resolvedPath)
        bool othersCanChangeNow = true;
        bool othersCanChangeLater = true;
        friend bool operator==(const Standing&, const Standing&) = default;
    };

    // What is asked of a bundle before its files are trusted, judged together for the same reason.
    struct Judgement {
        std::filesystem::path resolved;  // links resolved (platform::resolvedPath)
        // On a removable mount or a read-only volume (Volume); a volume whose state cannot be read
        // counts as writable.
        bool removableOrReadOnly = true;
        // platform::othersCanChangeBundle, Horizon::now; not walked, and so true, for a bundle that
        // is removableOrReadOnly, and true too when the bundle folder could not be held while it
        // was walked, or its path no longer led to it once walked (a part swapped meanwhile).
        bool othersCanChangeNow = true;
        // The bundle folder judged (HeldFolder, one descriptor held through the walk), whom a copy is
        // remembered by; none when it was not held or was swapped meanwhile, and for a bundle that is
        // removableOrReadOnly.
        std::optional<FileIdentity> folder = {};
        // That folder belongs to this user or to root, for whom no other account can make a folder:
        // a copy refused is remembered by such a folder only (judgeBundle).
        bool userOrRootFolder = false;
        friend bool operator==(const Judgement&, const Judgement&) = default;
    };

    // How the file system is reached: the disk, or a test's stand-in that holds a read.
    struct Access {
        // The folder's items, in any order; none when it cannot be listed.
        std::function<std::vector<std::filesystem::path>(const std::filesystem::path& folder)> list;
        std::function<std::optional<Bundle>(const std::filesystem::path& bundle)> open;
        std::function<Standing(const std::filesystem::path& place)> stand;
        std::function<Judgement(const std::filesystem::path& bundle)> judge;
    };

    // The places asked for, as given, that have not answered in time.
    using Unanswered = std::set<std::filesystem::path>;
    // `judging`, when given, is told each bundle once its folder is held and before it is walked:
    // where a test swaps it.
    static Access disk(std::function<void(const std::filesystem::path& bundle)> judging = {});

    // How long the app waits for one listing or bundle.
    static constexpr std::chrono::seconds liveWait{3};

    PlaceReader(Access access, std::chrono::steady_clock::duration wait);

    // How long a read waits for its place unless given a bound of its own.
    std::chrono::steady_clock::duration wait() const { return wait_; }

    // The disk with liveWait. Made once and never destroyed: a scan on another thread
    // may still use it at exit.
    static const PlaceReader& live();

    // The folder's items in name order; none when it cannot be listed or has not answered in time,
    // which then adds it to `unanswered` when given.
    std::vector<std::filesystem::path> list(const std::filesystem::path& folder,
                                            Unanswered* unanswered = nullptr) const;
    // Each folder's listing, as list gives it, all started before any is waited for: folders that do
    // not answer cost about one wait in all, not one each.
    std::vector<std::vector<std::filesystem::path>> list(const std::vector<std::filesystem::path>& folders,
                                                         Unanswered* unanswered = nullptr) const;
    // Bundle::open of `bundle`; none too when it has not answered in time, as for list.
    std::optional<Bundle> open(const std::filesystem::path& bundle, Unanswered* unanswered = nullptr) const;
    // Each bundle opened, as open gives it, all started before any is waited for, as for list.
    std::vector<std::optional<Bundle>> open(const std::vector<std::filesystem::path>& bundles,
                                            Unanswered* unanswered = nullptr) const;
    // The place's standing; none when it has not answered in time.
    std::optional<Standing> stand(const std::filesystem::path& place) const;
    // The bundle's judgement; none when it has not answered in time.
    std::optional<Judgement> judge(const std::filesystem::path& bundle) const;
    // Each bundle's judgement, all started before any is waited for, as for list.
    std::vector<std::optional<Judgement>> judge(const std::vector<std::filesystem::path>& bundles) const;

    // Any other read of `place` (its free space, a name taken, a copy's feed or icon, a hash, a move
    // to the Trash): `work` reads it as the reads above do, and askers of the same `kind` of read of
    // the same place join one run (`kind` is one of ReadKind's). None when it has not answered in
    // time, and at once while the place does not answer. Rethrows what `work` threw. `work` must hold
    // copies of what it uses: it may outlive its caller. `bound`, when given, replaces the reader's
    // for work that also waits on something else than the place (an app that starts).
    template <typename Result>
    std::optional<Result> read(
        std::string_view kind, const std::filesystem::path& place, std::function<Result()> work,
        std::optional<std::chrono::steady_clock::duration> bound = std::nullopt) const {
        return start<Result>(kind, place, std::move(work), bound).get();
    }

    // A read started by start and waited for by get.
    template <typename Result>
    class Pending {
    public:
        // Waits as get does, without taking the result; false when `stop` came first: a job that is
        // stopped leaves the read to run on to its answer or its bound.
        bool wait(std::stop_token stop) const { return started_.wait(std::move(stop)); }
        // As read's result.
        std::optional<Result> get() const {
            auto answered = started_.get();
            if (!answered) return std::nullopt;
            return std::any_cast<Result>(std::move(*answered));
        }
        // Tells `answer`, through `onto`, what get gives (what the work threw as the failure, with
        // none), once the read ends or passes its bound, with no thread waiting for it: the read's own
        // thread learns it when it ends, the layer's timer when the bound passes first, which marks
        // the place as get does; either hands it to the layer's teller thread, which calls `onto`
        // (AnswerTimer): an executor that blocks holds no read and no bound, and what it throws is
        // logged. Told exactly once for each call, joined or not; at once, with none, while the place
        // does not answer, or when the system starts no timer. Any thread, the window's too: nothing
        // waits. `answer` must hold copies of what it uses, as `work`.
        void then(Executor onto,
                  std::function<void(std::optional<Result>, std::exception_ptr)> answer) const {
            started_.then(std::move(onto), [answer = std::move(answer)](std::optional<std::any> answered,
                                                                        std::exception_ptr failure) {
                if (!answered) return answer(std::nullopt, failure);
                answer(std::any_cast<Result>(std::move(*answered)), failure);
            });
        }

    private:
        friend PlaceReader;
        explicit Pending(Started started) : started_(std::move(started)) {}
        Started started_;
    };

    // Starts a read as read does, or joins the one under way, without waiting for it: reads started
    // together, before any is waited for, end by about one wait in all. Its answer is waited for (get,
    // wait), or told (then).
    template <typename Result>
    Pending<Result> start(std::string_view kind, const std::filesystem::path& place,
                          std::function<Result()> work,
                          std::optional<std::chrono::steady_clock::duration> bound = std::nullopt) const {
        return Pending<Result>(begin(
            kind, place, [work = std::move(work)]() -> std::any { return work(); }, bound));
    }

    // False while `place`, or a folder above it, or where the last read of one of them led, is marked
    // as not answering (a read stuck there waited past its bound, and has not ended): "can this copy
    // be read now?", asked without reading anything, so from any thread.
    bool answers(const std::filesystem::path& place) const;

    // The place that keeps `place` from answering, as answers finds it: the marked folder or file
    // that it, a folder above it, or where the last read of one of them led, lies in; none while it
    // answers. Reads nothing, as answers.
    std::optional<std::filesystem::path> silentAt(const std::filesystem::path& place) const;

    // Calls `told` with a place that did not answer once it answers again, on a thread of the layer,
    // for as long as the value returned is kept.
    [[nodiscard]] std::shared_ptr<const void> whenAnswering(
        std::function<void(const std::filesystem::path& place)> told) const;

    // The thread that must never wait on a place: the window's. It may start a read (start), which
    // runs elsewhere, and have its answer told (then); a wait for one on it (read, get, wait, and the reads
    // that wait) is checked in every build: it ends the program in a debug build, so a test that makes a view
    // read a place fails, and is said on standard error in a release build.
    static void forbidThread(std::thread::id thread);
    // The thread forbidThread named last; a default id when none.
    static std::thread::id forbiddenThread();
    // Told, in place of the program's end, of a wait for a read on the forbidden thread, which then
    // goes on: a test's failure, in any build, so that a view that reads a place fails its test rather
    // than ending the test program. Empty: as forbidThread says. Set and cleared on the forbidden
    // thread.
    static void onForbiddenRead(std::function<void(const std::string& message)> told);

    // Whether `place` is one of the hub's own, told by its name alone (nothing is read): its
    // settings and data (the XDG config and data folders), its caches (its own folders in the XDG
    // cache: the family's "Kestrin" and the one named after the running bundle's identifier; not a
    // staging place there, which stands for an install root's volume) and the running bundle's
    // resources. The hub's own places answer as long as the hub itself runs (its home, and the
    // bundle whose code it runs), so they are the only ones the window's thread may read directly;
    // every other place it reads through this layer, off that thread.
    static bool isOwn(const std::filesystem::path& place);

private:
    Started begin(std::string_view kind, const std::filesystem::path& place, std::function<std::any()> work,
                  std::optional<std::chrono::steady_clock::duration> bound) const;
    Pending<std::vector<std::filesystem::path>> startListing(const std::filesystem::path& folder) const;
    Pending<std::optional<Bundle>> startOpening(const std::filesystem::path& bundle) const;
    Pending<Judgement> startJudging(const std::filesystem::path& bundle) const;

    Access access_;
    std::chrono::steady_clock::duration wait_;
    std::shared_ptr<State> state_;
};

}  // namespace platform
