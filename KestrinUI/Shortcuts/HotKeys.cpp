/*
 * Keeps the named bindings and mirrors them as grabs in the backend. bind() and a change in hold()
 * both lead to registrationPass(), which drops every grab and takes them again unless a hold is
 * active. A press travels from the backend to dispatch(), which finds the id by key code and mask,
 * then the name by id, and calls the handler.
 */
#include "KestrinUI/Shortcuts/HotKeys.h"

#include <algorithm>

#include "KestrinUI/Shortcuts/KeyCodeMap.h"

namespace kestrin::ui {

HotKeys& HotKeys::shared() {
    static auto* const instance = new HotKeys(HotKeyBackend::live());
    return *instance;
}

HotKeys::HotKeys(std::unique_ptr<HotKeyBackend> backend) : backend_(std::move(backend)) {}

std::set<std::string> HotKeys::bind(Bindings bindings, Handler handler) {
    bindings_ = std::move(bindings);
    handler_ = std::move(handler);
    return registrationPass();
}

void HotKeys::hold(const std::string& reason, bool on) {
    const bool wasHeld = isHeld();
    if (on)
        holds_.insert(reason);
    else
        holds_.erase(reason);
    // A second reason changes nothing, and grabs return only when the last one goes. Refusals
    // found then reach onRefused alone, as the returned set is dropped here.
    if (wasHeld != isHeld()) registrationPass();
}

bool HotKeys::isEnabled(const std::vector<std::string>& arguments, bool applies, bool vetoed) {
    if (!applies) return true;
    if (vetoed) return false;
    return std::ranges::find(arguments, "--no-hotkeys") == arguments.end();
}

std::set<std::string> HotKeys::registrationPass() {
    // Old grabs go first, or a combination kept from the previous bindings could clash with
    // itself.
    for (const auto& [id, ref] : refs_) backend_->ungrab(ref.keycode, ref.mask);
    refs_.clear();
    names_.clear();
    // The bindings stay stored, so the pass after the last hold ends can register them.
    if (isHeld()) return {};

    // The backend accepts one install, so it waits for the first pass that is not held and is
    // never repeated.
    if (!installed_) {
        installed_ = true;
        backend_->install([this](std::uint8_t keycode, std::uint16_t mask) { dispatch(keycode, mask); });
    }

    std::set<std::string> refused;
    std::uint32_t id = 0;
    // The map walks the names in ascending order, which numbers the ids.
    for (const auto& [name, shortcut] : bindings_) {
        // Refused names use up an id too: if the second of three is refused, ids 1 and 3 remain.
        ++id;
        const auto keycode = KeyCodeMap::xKeyCode(shortcut.keyCode);
        const std::uint16_t mask = KeyCodeMap::xMask(shortcut.modifiers);
        // Two bindings of one combination: X has one grab for it, so the second is refused.
        const bool taken = keycode && std::ranges::any_of(refs_, [&](const auto& entry) {
                               return entry.second.keycode == *keycode && entry.second.mask == mask;
                           });
        // The order matters: a key without an X code is refused before the optional is read, and a
        // duplicate never reaches the backend.
        if (!keycode || taken || !backend_->grab(*keycode, mask)) {
            refused.insert(name);
            continue;
        }
        refs_.emplace(id, Ref{*keycode, mask});
        names_.emplace(id, name);
    }
    if (!refused.empty() && onRefused) onRefused(refused);
    return refused;
}

void HotKeys::dispatch(std::uint8_t keycode, std::uint16_t mask) const {
    // At most one entry can match, because the pass refuses duplicate combinations.
    const auto found = std::ranges::find_if(refs_, [&](const auto& entry) {
        return entry.second.keycode == keycode && entry.second.mask == mask;
    });
    if (found == refs_.end() || !handler_) return;
    const auto name = names_.find(found->first);
    if (name == names_.end()) return;
    // Copies: the handler may bind again, which replaces both.
    const Handler handler = handler_;
    handler(std::string(name->second));
}

}  // namespace kestrin::ui
