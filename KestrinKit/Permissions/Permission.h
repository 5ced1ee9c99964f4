#pragma once
#include <string>
#include <vector>

namespace kestrin {

// A privacy permission that only the user can switch on, and the path to its switch in System
// Settings, shown to the user step by step.
struct Permission {
    std::string id;
    std::vector<std::string> pane;

    // The pane's names joined by " > ".
    std::string panePath() const;

    // For the running system, whose major version is read once.
    static const Permission& accessibility();
    // The accessibility switch moved to another pane in major version 27.
    static Permission accessibility(int majorVersion);
    static const Permission& screenRecording();
    static const Permission& fullDiskAccess();
    static const Permission& photos();
    static const Permission& microphone();
    static const Permission& camera();
    static const Permission& inputMonitoring();

    friend bool operator==(const Permission&, const Permission&) = default;
};

}  // namespace kestrin
