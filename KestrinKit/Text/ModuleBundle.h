#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Bundle/Bundle.h"

namespace kestrin {

// A module's resource bundle ("<name>.bundle": its string tables and shipped data), found once per
// process. Shipping without it is a packaging fault, so a failed search stops the program.
class ModuleBundle {
public:
    // Searches, in order: the main bundle's resource folder; the resource folder of the bundle
    // that holds the module's code (the executable or library containing `codeMarker`, inside its
    // app when it has one); the main bundle's own folder.
    ModuleBundle(std::string name, const void* codeMarker);
    // Searches only `places`, in order.
    ModuleBundle(std::string name, std::vector<std::filesystem::path> places);

    const std::string& name() const { return name_; }

    // The first place that holds "<name>.bundle". Stops the program with "unable to find bundle
    // named <name>" when none does.
    const platform::Bundle& bundle() const;

private:
    std::string name_;
    std::function<std::vector<std::filesystem::path>()> places_;
    mutable std::once_flag searched_;
    mutable std::optional<platform::Bundle> bundle_;
};

}  // namespace kestrin
