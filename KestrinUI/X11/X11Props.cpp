/*
 * Wraps raw xcb requests on the connection Qt already holds. connection() is the gate: it gives
 * null off X11, and the functions here then return an empty answer or do nothing. Property reads
 * wait for the server's reply, which a Reply owns and frees, so values are copied out before
 * returning; the writes flush so that they do not linger in the output buffer. Names become atoms
 * through atom(), which costs a round trip of its own on each call.
 */
#include "X11Props.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/Workspace/WindowManager.h"

namespace kestrin::ui::X11Props {
namespace {

xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Fetches at most 1024 units of 32 bits (4096 bytes) and leaves the property in place. A missing
// property or one of another type comes back with no value bytes, and a failed request as null, so
// callers must allow for both.
Reply<xcb_get_property_reply_t> property(Window window, const char* name, xcb_atom_t type) {
    auto* c = connection();
    if (!c) return {nullptr, &std::free};
    const auto cookie = xcb_get_property(c, 0, window, atom(name), type, 0, 1024);
    return {xcb_get_property_reply(c, cookie, nullptr), &std::free};
}

// The visual `window` was made with: the default visual's depth need not be the window's.
const xcb_visualtype_t* visualOf(xcb_connection_t* c, Window window, std::uint8_t* depth) {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    if (!attributes) return nullptr;
    // Each screen lists its depths and each depth its visuals, so the depth is known from the list
    // in which the window's visual id turns up.
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(c)); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id != attributes->visual) continue;
                *depth = depths.data->depth;
                return visuals.data;
            }
        }
    }
    return nullptr;
}

// An 8-bit channel placed in the bits of `mask`.
std::uint32_t channel(std::uint32_t value, std::uint32_t mask) {
    const int bits = std::popcount(mask);
    // An empty mask, as for a visual without alpha, would make the shift below 32 bits wide, which
    // is undefined.
    if (bits == 0) return 0;
    // With the five-bit mask 0xF800, 0xFF becomes 0x1F and then 0xF800; with 0xFF00, 0xAB keeps
    // its bits and becomes 0xAB00.
    const auto scaled = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
    return (scaled << std::countr_zero(mask)) & mask;
}

}  // namespace

bool available() {
    return connection() != nullptr;
}

Window root() {
    auto* c = connection();
    return c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data->root : 0;
}

Atom atom(const char* name) {
    auto* c = connection();
    if (!c) return XCB_ATOM_NONE;
    // The zero asks the server to create an unknown name, so none comes back only off X11 or when
    // the request fails.
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<std::uint32_t> cardinal(Window window, const char* name) {
    const auto reply = property(window, name, XCB_ATOM_CARDINAL);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

std::optional<Window> window(Window window, const char* name) {
    const auto reply = property(window, name, XCB_ATOM_WINDOW);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const Window*>(xcb_get_property_value(reply.get()));
}

std::vector<Atom> atoms(Window window, const char* name) {
    const auto reply = property(window, name, XCB_ATOM_ATOM);
    if (!reply) return {};
    const auto* values = static_cast<const Atom*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

std::vector<std::uint32_t> cardinals(Window window, const char* name) {
    const auto reply = property(window, name, XCB_ATOM_CARDINAL);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

std::optional<Window> selectionOwner(const char* name) {
    auto* c = connection();
    if (!c) return std::nullopt;
    Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(name)), nullptr), &std::free);
    if (!reply || reply->owner == XCB_WINDOW_NONE) return std::nullopt;
    return reply->owner;
}

void setCardinal(Window window, const char* name, std::uint32_t value) {
    auto* c = connection();
    if (!c) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(name), XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(c);
}

void setAtoms(Window window, const char* name, const std::vector<Atom>& values) {
    auto* c = connection();
    if (!c) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(name), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
    xcb_flush(c);
}

void tellWindowManager(Window window, const char* type, const std::array<std::uint32_t, 5>& data) {
    auto* c = connection();
    if (!c) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    std::memcpy(event.data.data32, data.data(), sizeof(event.data.data32));
    // A window manager selects substructure redirection on the root window, so this mask is what
    // brings the message to it.
    xcb_send_event(c, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void announceStartup(Window sender, const std::string& message) {
    auto* c = connection();
    if (!c) return;
    // Twenty bytes per event, the first of one type and the rest of another, ending with a nul.
    const std::string text = message + '\0';
    // A message of 20 characters makes 21 bytes with its nul: the first event carries the text and
    // the second only the nul. The zeroed event pads a short last piece.
    for (std::size_t at = 0; at < text.size(); at += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = atom(at == 0 ? "_NET_STARTUP_INFO_BEGIN" : "_NET_STARTUP_INFO");
        std::memcpy(event.data.data8, text.data() + at, std::min<std::size_t>(20, text.size() - at));
        xcb_send_event(c, 0, root(), XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
}

void setBackground(Window window, std::uint32_t argb) {
    auto* c = connection();
    if (!c) return;
    std::uint8_t depth = 0;
    const auto* visual = visualOf(c, window, &depth);
    const std::uint32_t alpha = argb >> 24;
    // At depth 32 with colours 0xFFFFFF the alpha mask is 0xFF000000; at depth 24 no bit is left
    // and it is 0. Depth 32 is handled apart because shifting 1u by 32 is undefined.
    const auto colours = visual ? visual->red_mask | visual->green_mask | visual->blue_mask : 0;
    // A visual with more bits than colours keeps its alpha in the rest.
    const std::uint32_t alphaMask =
        visual && depth > std::popcount(colours) ? ~colours & (depth >= 32 ? ~0u : (1u << depth) - 1) : 0;
    // An opaque colour needs no alpha bits, so it is painted in a TrueColor visual of either kind.
    if (visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && (alpha == 255 || alphaMask)) {
        // A compositor reads a translucent window's pixels premultiplied.
        const auto premultiplied = [alpha](std::uint32_t value) { return (value * alpha + 127) / 255; };
        // For 0x80FF0000 alpha is 128 and red becomes (255 * 128 + 127) / 255 = 128, so the usual
        // 32-bit ARGB visual gets 0x80800000. Adding 127 rounds to nearest, and alpha 255 leaves
        // each channel as it was.
        const std::uint32_t pixel = channel(premultiplied((argb >> 16) & 0xFF), visual->red_mask) |
                                    channel(premultiplied((argb >> 8) & 0xFF), visual->green_mask) |
                                    channel(premultiplied(argb & 0xFF), visual->blue_mask) |
                                    channel(alpha, alphaMask);
        xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXEL, &pixel);
    } else {
        // Without a background the server leaves newly exposed areas unpainted instead of filling
        // them with a wrong colour.
        const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXMAP, &none);
    }
    xcb_flush(c);
}

void sync() {
    auto* c = connection();
    // The server handles a connection's requests in order, so the reply to this query shows that
    // the earlier ones were handled; the answer itself is thrown away.
    if (c) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool managerSupports(const char* request) {
    auto* c = connection();
    return c && platform::WindowManager::supports(c, root(), request);
}

void activate(Window window, std::uint32_t time) {
    auto* c = connection();
    if (!c) return;
    // The qualified name is needed because the parameter `window` hides the function. The request
    // also names the window active now, or none when that property cannot be read.
    const auto active = X11Props::window(root(), "_NET_ACTIVE_WINDOW").value_or(XCB_WINDOW_NONE);
    platform::WindowManager::activate(c, root(), window, platform::WindowManager::Source::application, time,
                                      active);
}

}  // namespace kestrin::ui::X11Props
