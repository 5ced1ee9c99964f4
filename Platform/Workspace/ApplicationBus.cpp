/*
 * Looks up which process owns a bus name and, if the caller listed it, calls Activate on that
 * owner's connection. Each activate() opens its own connection to the session bus and closes it on
 * return.
 */
#include "Platform/Workspace/ApplicationBus.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <memory>

namespace platform::ApplicationBus {
namespace {

struct BusClose {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct CredsUnref {
    void operator()(sd_bus_creds* creds) const { sd_bus_creds_unref(creds); }
};
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};

}  // namespace

// "org.example.My-App" gives "/org/example/My_App": a bus name may hold a dash, an object path may
// not.
std::string objectPath(const std::string& name) {
    std::string path = "/" + name;
    std::replace(path.begin(), path.end(), '.', '/');
    std::replace(path.begin(), path.end(), '-', '_');
    return path;
}

bool activate(const std::string& name, const std::vector<pid_t>& processes) {
    sd_bus* opened = nullptr;
    if (sd_bus_open_user(&opened) < 0) return false;
    const std::unique_ptr<sd_bus, BusClose> bus(opened);
    // A hung app must not hold up its own opening for long.
    sd_bus_set_method_call_timeout(bus.get(), 2'000'000);

    sd_bus_creds* found = nullptr;
    if (sd_bus_get_name_creds(bus.get(), name.c_str(), SD_BUS_CREDS_PID | SD_BUS_CREDS_UNIQUE_NAME, &found) <
        0)
        return false;
    const std::unique_ptr<sd_bus_creds, CredsUnref> creds(found);
    pid_t owner = 0;
    // Points into `creds`, which must therefore outlive the call below.
    const char* unique = nullptr;
    if (sd_bus_creds_get_pid(creds.get(), &owner) < 0 ||
        sd_bus_creds_get_unique_name(creds.get(), &unique) < 0)
        return false;
    if (std::find(processes.begin(), processes.end(), owner) == processes.end()) return false;

    // Zeroed as SD_BUS_ERROR_NULL would be; that macro is a C compound literal.
    sd_bus_error error{};
    sd_bus_message* answered = nullptr;
    // The bus never gives a unique name to another connection, so if `name` changes hands after
    // the check, the call cannot reach its new owner. The last 0 is the entry count of an empty
    // dictionary.
    const int result =
        sd_bus_call_method(bus.get(), unique, objectPath(name).c_str(), "org.freedesktop.Application",
                           "Activate", &error, &answered, "a{sv}", 0);
    const std::unique_ptr<sd_bus_message, MessageUnref> reply(answered);
    sd_bus_error_free(&error);
    return result >= 0;
}

}  // namespace platform::ApplicationBus
