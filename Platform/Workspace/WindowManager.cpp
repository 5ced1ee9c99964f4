/*
 * Turns X server replies into plain values: a name becomes an atom, a property a list of 32-bit
 * numbers, and a failed reply XCB_ATOM_NONE or an empty list. The support check is built on these
 * two readers, so an error reads as no support. The activation event goes one way, with no word on
 * whether the manager acted.
 */
#include "Platform/Workspace/WindowManager.h"

#include <algorithm>

namespace platform::WindowManager {

xcb_atom_t atom(xcb_connection_t* c, std::string_view name) {
    const auto reply = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type) {
    // An atom the server lacks ends here as an empty list, without a round trip.
    if (property == XCB_ATOM_NONE) return {};
    const auto reply =
        owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr));
    if (!reply || reply->type != type || reply->format != 32) return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes give 12 / 4 = 3 values.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

bool supports(xcb_connection_t* c, xcb_window_t root, const char* request) {
    const auto check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto onRoot = values(c, root, check, XCB_ATOM_WINDOW);
    // The root's property can outlast the manager that set it; a destroyed check window then
    // yields an empty list, which differs from `onRoot`.
    if (onRoot.empty() || values(c, onRoot.front(), check, XCB_ATOM_WINDOW) != onRoot) return false;
    const auto supported = values(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), atom(c, request)) != supported.end();
}

void activate(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, Source source,
              xcb_timestamp_t time, xcb_window_t current) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = static_cast<std::uint32_t>(source);
    event.data.data32[1] = time;
    event.data.data32[2] = current;
    // Addressed to the root, where the manager listens under these masks; `event.window` names the
    // window meant.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

}  // namespace platform::WindowManager
