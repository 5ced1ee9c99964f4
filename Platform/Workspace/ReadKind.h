#pragma once
#include <atomic>
#include <string>
#include <string_view>

namespace platform {

// Every kind of read of a place that goes through PlaceReader, named once. Askers of one kind of read
// of one place join one run, so a kind names one piece of work, whoever asks for it: two askers that
// read the same thing use the same kind, and work that differs has a kind of its own.
struct ReadKind {
    // PlaceReader's own reads: a folder listed, a bundle opened, a place's standing, a bundle's
    // judgement.
    static constexpr std::string_view listing = "list";
    static constexpr std::string_view bundle = "open";
    static constexpr std::string_view standing = "stand";
    static constexpr std::string_view judgement = "judge";

    // ProcessReader: a running program's file, its bundle and its #! line; a path's links resolved.
    static constexpr std::string_view program = "program";
    static constexpr std::string_view resolving = "resolve";

    // An install root: whether it takes apps (InstallRoot::judge); its free space.
    static constexpr std::string_view rootVerdict = "root verdict";
    static constexpr std::string_view freeSpace = "free space";
    // The sweep at launch of staging folders of jobs that ended long ago: an install root's volume
    // and its top; the items of a staging place others may write to (the temporary folder, the
    // top); one job's staging folder removed; a staging place of a fixed name swept whole.
    static constexpr std::string_view stagingVolume = "staging volume";
    static constexpr std::string_view stagingPlace = "staging place";
    static constexpr std::string_view stagingFolder = "staging folder";
    static constexpr std::string_view stagingSweep = "staging sweep";

    // A copy's icon file; its picture drawn; the identity of its folder; whether the maker's team
    // sealed it (OtherCopies); an app started, or brought forward, from it.
    static constexpr std::string_view icon = "icon";
    static constexpr std::string_view picture = "picture";
    static constexpr std::string_view identity = "identity";
    static constexpr std::string_view team = "team";
    static constexpr std::string_view launch = "launch";
    // The hub started again from its updated copy.
    static constexpr std::string_view relaunch = "relaunch";
    // Whether a copy is there and no other user can change it, before it is started or removed.
    static constexpr std::string_view startCheck = "start check";
    // A copy moved to the Trash.
    static constexpr std::string_view trash = "trash";
    // The login switch's look at the hub's copy, and its entry brought up to date; a copy looked at
    // before the switch is turned on for it.
    static constexpr std::string_view loginItemState = "login item state";
    static constexpr std::string_view loginItemRefresh = "login item refresh";
    static constexpr std::string_view loginItemCopy = "login item copy";
    // The hub's own update: the tidy at its start (its lock, the leftovers beside the app), and an
    // update's staging begun beside the app.
    static constexpr std::string_view updateLeftovers = "update leftovers";
    static constexpr std::string_view updateStaging = "update staging";
    // The desktop's launcher entries: one app's kept or removed; the bundles that the entries name;
    // and those of no app swept.
    static constexpr std::string_view launcherEntryApps = "launcher entry apps";
    static constexpr std::string_view launcherEntries = "launcher entries";

    // Whether the maker's Developer ID seal of a copy holds for `id`, through the seal memo
    // (SealedCopies::holdsWithin): the scan and the start check ask it, first as a look at the copy
    // (its record, its signature), then, when that gives no answer, as the hash of its files.
    static std::string seal(std::string_view id) { return std::string("seal ") += id; }
    static std::string sealHash(std::string_view id) { return std::string("seal hash ") += id; }
    // Whether a copy is validly sealed by the maker's team as `id` (CodeCheck::isOurs), before it is
    // removed.
    static std::string ours(std::string_view id) { return std::string("ours ") += id; }
    // Why an install's name is taken by a copy of `id`.
    static std::string nameTaken(std::string_view id) { return std::string("name taken by ") += id; }
    // One app's launcher entry kept or removed.
    static std::string launcherEntry(std::string_view id) { return std::string("launcher entry ") += id; }

    // A read whose result is its caller's alone (a folder it makes, a move): joined by no other.
    static std::string unjoined(std::string_view kind) {
        static std::atomic<unsigned long long> reads = 0;
        return (std::string(kind) += " #") += std::to_string(++reads);
    }
};

}  // namespace platform
