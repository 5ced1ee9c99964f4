#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Porvalis/Model/SystemCalls.h"

namespace porvalis::test {

// System calls that only record what they were asked, as one line each ("showInDock true"), in
// order, from any thread. isRunning, quitApp, mac.open and mac.reveal answer what the test
// scripts; runningNow is counted, not recorded, and its look-up records and answers as isRunning
// does. openApp completes at once, opened when `opens` says (else failed, or busy when `busy` says).
// `applications` is the workspace's look-up, each of its places listed on its own and counted (not recorded
// as lines). Its `mac` is not live. Must outlive every copy of calls().
class RecordingSystemCalls {
public:
    using Answer = std::function<bool(const std::string& identifier, const std::filesystem::path& app)>;

    RecordingSystemCalls();
    RecordingSystemCalls(const RecordingSystemCalls&) = delete;
    RecordingSystemCalls& operator=(const RecordingSystemCalls&) = delete;

    const SystemCalls& calls() const { return calls_; }
    // The pasteboard of mac (none unless set), for calls() taken afterwards.
    void setBoard(QClipboard* board) { calls_.mac.board = board; }
    std::vector<std::string> recorded() const;
    void clear();
    // How many times each of the look-up's places was listed.
    std::map<std::filesystem::path, int> listed() const;
    // How many times runningNow was asked for a look-up.
    int runningListings() const;

    // Scripted answers; by default nothing runs and every quit succeeds.
    Answer isRunning = [](const std::string&, const std::filesystem::path&) { return false; };
    Answer quitApp = [](const std::string&, const std::filesystem::path&) { return true; };
    // Whether a program takes what mac.open and mac.reveal are asked, and whether openApp opens;
    // mac.open and mac.reveal answer at once, through `tellWindow` when set (mac.tellWindow).
    bool opens = true;
    // An opens openApp ends busy instead of failed when set.
    bool busy = false;
    std::function<kestrin::ui::MacCalls::Done(const QString& target)> tellWindow;
    // Told each refused open's text and offers once it is recorded, when set (refuseOpen).
    std::function<void(const std::string& text, std::vector<SystemCalls::Offer> offers)> tellRefused;
    // The update notifications an earlier run left up, as (identifier, version).
    std::vector<std::pair<std::string, std::string>> earlierUpdates;
    // What the last refusal offered (refuseOpen).
    std::vector<SystemCalls::Offer> offers;

private:
    void record(std::string line);

    mutable std::mutex mutex_;
    std::vector<std::string> recorded_;
    std::map<std::filesystem::path, int> listed_;
    int runningListings_ = 0;
    bool loginOn_ = false;
    SystemCalls calls_;
};

}  // namespace porvalis::test
