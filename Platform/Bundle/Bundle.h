#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Bundle/PropertyList.h"
#include "Platform/Files/FileDescriptor.h"

namespace platform {

// A bundle folder (Name.app, X.bundle): its Info.plist and its resources, laid out as on macOS
// (Contents/Info.plist, Contents/Resources) or flat for a folder that has no Contents.
class Bundle {
public:
    // None when `path` is not a folder. A missing or unreadable Info.plist gives an empty one.
    static std::optional<Bundle> open(const std::filesystem::path& path);
    // As open, of the folder `folder` holds (an O_PATH descriptor will do), named `path`: what is read
    // is that folder, wherever `path` leads by now.
    static std::optional<Bundle> open(const std::filesystem::path& path, const FileDescriptor& folder);

    // The .app that holds the running executable, in its Contents/MacOS or, for a helper program of
    // the app, its Contents/Helpers; outside an app, the executable's folder.
    static const Bundle& main();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path resourcePath() const;
    // The resource `name` when that file or folder exists.
    std::optional<std::filesystem::path> resource(std::string_view name) const;

    const PropertyList& info() const { return info_; }
    // An Info.plist value that is text; none when absent or of another type.
    std::optional<std::string> infoString(const std::string& key) const;
    std::optional<std::string> identifier() const { return infoString("CFBundleIdentifier"); }

private:
    Bundle(std::filesystem::path path, PropertyList info);

    std::filesystem::path path_;
    PropertyList info_;
};

// The running program's file, as /proc tells it (the loader's argv[0] may be relative or a bare
// name); none when /proc cannot tell.
std::optional<std::filesystem::path> runningExecutable();

// The bundle folder that contains `executable`: the *.app whose Contents/MacOS folder holds it
// directly; none when the executable is not inside an app.
std::optional<std::filesystem::path> enclosingAppBundle(const std::filesystem::path& executable);

}  // namespace platform
