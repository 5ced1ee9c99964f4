/*
 * Replaces real key grabs with sets and counters, so a test can inspect what was asked for. The
 * backend writes into a log the test owns and reaches by reference.
 */
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "KestrinUI/Shortcuts/HotKeyBackend.h"

namespace kestrin::ui::test {

// Grabs recorded in memory; `taken` lists combinations another client holds. The log outlives the
// backend, which the registry owns.
struct FakeHotKeyLog {
    using Combination = std::pair<std::uint8_t, std::uint16_t>;
    std::set<Combination> taken;
    std::set<Combination> grabbed;
    // Counts attempts, including those refused because the combination is taken.
    int grabs = 0;
    int ungrabs = 0;
    int installs = 0;
    // Kept from the latest install, so a test can call it to simulate a key press.
    HotKeyBackend::Press press;
};

class FakeHotKeyBackend final : public HotKeyBackend {
public:
    explicit FakeHotKeyBackend(FakeHotKeyLog& log) : log_(log) {}
    void install(Press onPress) override {
        ++log_.installs;
        log_.press = std::move(onPress);
    }
    bool grab(std::uint8_t keycode, std::uint16_t mask) override {
        ++log_.grabs;
        if (log_.taken.contains({keycode, mask})) return false;
        log_.grabbed.insert({keycode, mask});
        return true;
    }
    void ungrab(std::uint8_t keycode, std::uint16_t mask) override {
        ++log_.ungrabs;
        // Erasing a combination that was not grabbed does nothing, though the call still counts.
        log_.grabbed.erase({keycode, mask});
    }

private:
    FakeHotKeyLog& log_;
};

}  // namespace kestrin::ui::test
