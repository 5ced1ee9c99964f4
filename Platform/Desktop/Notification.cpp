#include "Platform/Desktop/Notification.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>

namespace platform {
namespace {

struct BusClose {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};

// A server that hangs must not keep the program that posts from ending.
constexpr std::uint64_t answerWait = 5'000'000;

}  // namespace

bool Notification::post() const {
    sd_bus* opened = nullptr;
    if (sd_bus_open_user(&opened) < 0) return false;
    const std::unique_ptr<sd_bus, BusClose> bus(opened);
    sd_bus_set_method_call_timeout(bus.get(), answerWait);
    const auto text = escaped(body);
    // Zeroed as SD_BUS_ERROR_NULL would be; that macro is a C compound literal.
    sd_bus_error error{};
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout), with the
    // desktop entry as the icon and as the hint that names the program, as the hub's own posts do.
    const int result =
        sd_bus_call_method(bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify", &error, nullptr, "susssasa{sv}i",
                           appName.c_str(), 0u, desktopEntry.c_str(), title.c_str(), text.c_str(), 0u, 1u,
                           "desktop-entry", "s", desktopEntry.c_str(), -1);
    sd_bus_error_free(&error);
    return result >= 0;
}

std::string Notification::escaped(std::string_view body) {
    std::string text;
    text.reserve(body.size());
    for (const char c : body) {
        switch (c) {
            case '&':
                text += "&amp;";
                break;
            case '<':
                text += "&lt;";
                break;
            case '>':
                text += "&gt;";
                break;
            default:
                text += c;
        }
    }
    return text;
}

}  // namespace platform
