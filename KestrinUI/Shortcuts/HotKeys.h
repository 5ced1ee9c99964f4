#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KestrinKit/Shortcuts/Shortcut.h"
#include "KestrinUI/Shortcuts/HotKeyBackend.h"

namespace kestrin::ui {

// The process-wide registry of global hot keys: named bindings and one handler told the name of
// the combination pressed anywhere on the desktop. Any part of the application can suspend every
// hot key by holding a reason (the shortcut recorder holds "recording"). Main thread only.
// Works in X11 sessions; elsewhere every binding is refused.
class HotKeys {
public:
    using Bindings = std::map<std::string, Shortcut>;
    using Handler = std::function<void(const std::string& name)>;
    using Refused = std::function<void(const std::set<std::string>& names)>;

    // The four-character code "KSHK", first character in the most significant byte: the
    // signature half of every hot-key identifier.
    static constexpr std::uint32_t signature = 0x4B53484B;

    // Made on first use over HotKeyBackend::live(); never released.
    static HotKeys& shared();
    explicit HotKeys(std::unique_ptr<HotKeyBackend> backend);

    // Replaces the bindings and the handler and registers them afresh; answers the names refused
    // (always empty while held).
    std::set<std::string> bind(Bindings bindings, Handler handler);
    // Adds (`on`) or removes a reason; a pass runs only when that changes whether any is held.
    void hold(const std::string& reason, bool on);
    bool isHeld() const { return !holds_.empty(); }
    int registeredCount() const { return static_cast<int>(refs_.size()); }
    Refused onRefused;

    // True when `applies` is false; else false when `vetoed`; else true unless the arguments hold
    // "--no-hotkeys".
    static bool isEnabled(const std::vector<std::string>& arguments, bool applies, bool vetoed);

private:
    struct Ref {
        std::uint8_t keycode;
        std::uint16_t mask;
    };

    std::set<std::string> registrationPass();
    void dispatch(std::uint8_t keycode, std::uint16_t mask) const;

    std::unique_ptr<HotKeyBackend> backend_;
    std::map<std::uint32_t, Ref> refs_;
    std::map<std::uint32_t, std::string> names_;
    Bindings bindings_;
    Handler handler_;
    std::set<std::string> holds_;
    bool installed_ = false;
};

}  // namespace kestrin::ui
