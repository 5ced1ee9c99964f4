#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// Where an application of the family keeps its files: its own folder, the folder shared by the
// family's apps, and its defaults. On this platform the application's data folder is under
// $XDG_DATA_HOME, the shared folder is the family group's folder beside it, and a defaults suite
// is the folder of a platform::Defaults.
struct StoreFolders {
    std::filesystem::path app;
    std::optional<std::filesystem::path> shared;
    // Absent: the application's standard defaults.
    std::optional<std::string> defaultsSuite;

    // The family's group: the maker's signing team, "." and the family's identifier
    // ("QUELLMARK0.com.quellmark.kestrin").
    static const std::string appGroup;

    // The first layout that applies: a scripted run's "--state-dir P"; a test run's fresh folder
    // (wiped now, so a test run always starts empty); the user's normal folders. Makes no folder.
    StoreFolders(std::string_view name, const std::vector<std::string>& arguments, bool scripted,
                 bool testing);
    StoreFolders(std::filesystem::path app, std::optional<std::filesystem::path> shared,
                 std::optional<std::string> defaultsSuite);

    friend bool operator==(const StoreFolders&, const StoreFolders&) = default;
};

}  // namespace kestrin
