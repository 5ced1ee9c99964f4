#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace kestrin::ui {

// What the hot-key registry needs of the display server: system-wide grabs of an X key code with
// an X modifier mask, and the presses of grabbed combinations. Main thread only.
class HotKeyBackend {
public:
    using Press = std::function<void(std::uint8_t keycode, std::uint16_t mask)>;

    virtual ~HotKeyBackend() = default;
    // Starts reporting presses to `onPress`; called once.
    virtual void install(Press onPress) = 0;
    // False when the system refuses the combination (another client holds it, or no X11).
    virtual bool grab(std::uint8_t keycode, std::uint16_t mask) = 0;
    virtual void ungrab(std::uint8_t keycode, std::uint16_t mask) = 0;

    // The X11 grabs on Qt's xcb connection when the application runs on "xcb"; anywhere else
    // (Wayland, offscreen) one that refuses every grab, as no other session lets a client take
    // system-wide keys.
    static std::unique_ptr<HotKeyBackend> live();
};

}  // namespace kestrin::ui
