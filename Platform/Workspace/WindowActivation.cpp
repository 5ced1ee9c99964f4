#include "Platform/Workspace/WindowActivation.h"

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "Platform/Workspace/WindowManager.h"

namespace platform::WindowActivation {
namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

using WindowManager::atom;
using WindowManager::owned;
using WindowManager::values;

// The process that made `window`, as the server knows its client (local clients only), else as
// the window says.
std::optional<pid_t> processOf(xcb_connection_t* c, bool resources, xcb_window_t window, xcb_atom_t wmPid) {
    if (resources) {
        xcb_res_client_id_spec_t wanted{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        const auto reply =
            owned(xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &wanted), nullptr));
        if (reply) {
            // Only the process id was asked for: an answer of one value is it.
            for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem;
                 xcb_res_client_id_value_next(&it)) {
                if (xcb_res_client_id_value_value_length(it.data) == 1)
                    return static_cast<pid_t>(*xcb_res_client_id_value_value(it.data));
            }
        }
    }
    const auto pid = values(c, window, wmPid, XCB_ATOM_CARDINAL);
    if (pid.empty()) return std::nullopt;
    return static_cast<pid_t>(pid.front());
}

bool shown(xcb_connection_t* c, xcb_window_t window) {
    const auto attributes =
        owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect;
}

// The top-level windows from bottom to top: the manager's stacking list, else (no manager) the
// root's children, which are then the top-level windows themselves.
std::vector<xcb_window_t> topLevels(xcb_connection_t* c, xcb_window_t root, bool managed) {
    if (managed) {
        for (const auto* name : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST"}) {
            auto list = values(c, root, atom(c, name), XCB_ATOM_WINDOW);
            if (!list.empty()) return list;
        }
        return {};
    }
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return {};
    const auto* children = xcb_query_tree_children(tree.get());
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (shown(c, children[i])) windows.push_back(children[i]);
    }
    return windows;
}

}  // namespace

bool activate(const std::vector<pid_t>& processes) {
    if (processes.empty()) return false;
    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    auto* c = connection.get();
    if (xcb_connection_has_error(c)) return false;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return false;
    const xcb_window_t root = screens.data->root;

    const bool managed = WindowManager::supports(c, root, "_NET_ACTIVE_WINDOW");
    const auto* extension = xcb_get_extension_data(c, &xcb_res_id);
    const bool resources = extension && extension->present;
    const auto wmPid = atom(c, "_NET_WM_PID");

    const auto windows = topLevels(c, root, managed);
    const auto found = std::find_if(windows.rbegin(), windows.rend(), [&](xcb_window_t window) {
        const auto pid = processOf(c, resources, window, wmPid);
        return pid && std::find(processes.begin(), processes.end(), *pid) != processes.end();
    });
    if (found == windows.rend()) return false;
    const xcb_window_t window = *found;

    if (managed) {
        // As a taskbar acting for the user: managers honour it without the focus-stealing checks
        // they apply to an application's own request.
        WindowManager::activate(c, root, window, WindowManager::Source::pager, XCB_CURRENT_TIME);
    } else {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    }
    // A round trip, so the requests have reached the server before the connection closes.
    const auto focus = owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return focus != nullptr;
}

}  // namespace platform::WindowActivation
