/*
 * Builds the permissions with their paths through System Settings. The accessors without arguments
 * keep their value in a function-local static, built on the first call and shared by later ones,
 * so callers may hold on to the references.
 */
#include "KestrinKit/Permissions/Permission.h"

#include "Platform/Process/SystemVersion.h"

namespace kestrin {

namespace {

Permission privacy(std::string id, std::string last) {
    return Permission{std::move(id), {"System Settings", "Privacy & Security", std::move(last)}};
}

}  // namespace

std::string Permission::panePath() const {
    std::string path;
    for (const auto& name : pane) {
        // An empty path marks the first name, so the separator goes only between names: "System
        // Settings > Privacy & Security > Camera".
        if (!path.empty()) path += " > ";
        path += name;
    }
    return path;
}

const Permission& Permission::accessibility() {
    // The overload taking a version makes the choice; the static keeps its result for the rest of
    // the run.
    static const Permission running =
        accessibility(static_cast<int>(platform::SystemVersion::running().major));
    return running;
}

Permission Permission::accessibility(int majorVersion) {
    // Version 26 still gives the first name, 27 and later the second.
    return privacy("accessibility", majorVersion < 27 ? "Accessibility" : "Device Control and Data Access");
}

const Permission& Permission::screenRecording() {
    static const Permission permission = privacy("screenRecording", "Screen & System Audio Recording");
    return permission;
}

const Permission& Permission::fullDiskAccess() {
    static const Permission permission = privacy("fullDiskAccess", "Full Disk Access");
    return permission;
}

const Permission& Permission::photos() {
    static const Permission permission = privacy("photos", "Photos");
    return permission;
}

const Permission& Permission::microphone() {
    static const Permission permission = privacy("microphone", "Microphone");
    return permission;
}

const Permission& Permission::camera() {
    static const Permission permission = privacy("camera", "Camera");
    return permission;
}

const Permission& Permission::inputMonitoring() {
    static const Permission permission = privacy("inputMonitoring", "Input Monitoring");
    return permission;
}

}  // namespace kestrin
