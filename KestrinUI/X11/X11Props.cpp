#include "X11Props.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kestrin::ui::X11Props {
namespace {

xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

Reply<xcb_get_property_reply_t> property(Window window, const char* name, xcb_atom_t type) {
    auto* c = connection();
    if (!c) return {nullptr, &std::free};
    const auto cookie = xcb_get_property(c, 0, window, atom(name), type, 0, 1024);
    return {xcb_get_property_reply(c, cookie, nullptr), &std::free};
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

void tellWindowManager(Window window, const char* type, const std::array<std::uint32_t, 5>& data) {
    auto* c = connection();
    if (!c) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    std::memcpy(event.data.data32, data.data(), sizeof(event.data.data32));
    xcb_send_event(c, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void sync() {
    auto* c = connection();
    if (c) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace kestrin::ui::X11Props
