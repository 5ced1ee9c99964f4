#pragma once
#include <xcb/xcb.h>

#include <QColor>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace kestrin::ui::test {

// An XEmbed tray manager as far as an icon can see one: a window of an X client of its own that
// owns `_NET_SYSTEM_TRAY_S0` and, when given a foreground, publishes the panel's colours in
// `_NET_SYSTEM_TRAY_COLORS` (foreground, error, warning, success; 16 bits a channel). It docks
// nothing. Leaving gives up the selection before the client goes, so the next manager's is seen.
class FakeTrayManager {
public:
    explicit FakeTrayManager(std::optional<QColor> foreground) : connection_(xcb_connect(nullptr, nullptr)) {
        const auto* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (foreground) {
            const auto channels = [](const QColor& c) {
                const auto rgba = c.rgba64();
                return std::array<std::uint32_t, 3>{rgba.red(), rgba.green(), rgba.blue()};
            };
            std::array<std::uint32_t, 12> colors{};
            const std::array<QColor, 4> all{*foreground, QColor(Qt::red), QColor(Qt::yellow),
                                            QColor(Qt::green)};
            for (int i = 0; i < 4; ++i) {
                const auto c = channels(all[i]);
                std::copy(c.begin(), c.end(), colors.begin() + 3 * i);
            }
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_SYSTEM_TRAY_COLORS"),
                                XCB_ATOM_CARDINAL, 32, colors.size(), colors.data());
        }
        xcb_set_selection_owner(connection_, window_, atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
        roundTrip();
    }
    ~FakeTrayManager() {
        xcb_set_selection_owner(connection_, XCB_WINDOW_NONE, atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
        xcb_destroy_window(connection_, window_);
        roundTrip();
        xcb_disconnect(connection_);
    }
    FakeTrayManager(const FakeTrayManager&) = delete;
    FakeTrayManager& operator=(const FakeTrayManager&) = delete;

private:
    xcb_atom_t atom(const char* name) {
        const auto cookie = xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name);
        auto* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return found;
    }
    void roundTrip() {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = 0;
};

}  // namespace kestrin::ui::test
