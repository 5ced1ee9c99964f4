#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reads and writes of X11 window properties and messages to the window manager, for the windows
// the kit places itself. Every call does nothing (or answers none) off X11.
namespace kestrin::ui::X11Props {

using Window = std::uint32_t;
using Atom = std::uint32_t;

bool available();
Window root();
Atom atom(const char* name);

std::optional<std::uint32_t> cardinal(Window window, const char* name);
std::optional<Window> window(Window window, const char* name);
std::vector<Atom> atoms(Window window, const char* name);
// Every value of a CARDINAL property of format 32; empty when it is missing or of another type.
std::vector<std::uint32_t> cardinals(Window window, const char* name);
// The window owning the selection `name`; none when nobody owns it.
std::optional<Window> selectionOwner(const char* name);
void setCardinal(Window window, const char* name, std::uint32_t value);
void setAtoms(Window window, const char* name, const std::vector<Atom>& values);
// A client message about `window` to the root window, as the window manager expects them.
void tellWindowManager(Window window, const char* type, const std::array<std::uint32_t, 5>& data);
// A startup-notification message ("remove: ID=…") from `sender` to every client that watches the
// root window for them: launchers showing launch feedback.
void announceStartup(Window sender, const std::string& message);
// What the server paints where `window` has drawn nothing yet (on mapping, on growing): `argb`
// (0xAARRGGBB) in the window's own visual, or nothing at all where the visual cannot show a
// translucent colour (it has no alpha).
void setBackground(Window window, std::uint32_t argb);
// Whether a window manager runs that takes the root-window request `request` (for example
// "_NET_ACTIVE_WINDOW"), by platform::WindowManager::supports.
bool managerSupports(const char* request);
// Asks the window manager to make `window` the active window, as an application passing on `time`,
// the time of the user's action (0: none), by platform::WindowManager::activate.
void activate(Window window, std::uint32_t time);
// Waits until the X server has handled every request sent so far.
void sync();

}  // namespace kestrin::ui::X11Props
