#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Bundle/Bundle.h"

// What an app bundle's Info.plist says about how the desktop shows and starts it.
namespace platform::AppBundle {

// The name people see: CFBundleDisplayName, else CFBundleName, else the folder's name without its
// extension.
std::string displayName(const Bundle& app);

// Contents/MacOS/<CFBundleExecutable>; none when the name is missing or not a plain file name, so
// the Info.plist cannot point outside the bundle. Whether the file exists is not checked.
std::optional<std::filesystem::path> executable(const Bundle& app);

// The picture that CFBundleIconFile names: a plain PNG or SVG file name in Contents/Resources,
// ".png" or ".svg" tried when it has no extension; none when no such file is there. Names with a
// separator or dots alone are refused, so the Info.plist cannot point outside the bundle.
std::optional<std::filesystem::path> iconFile(const Bundle& app);

}  // namespace platform::AppBundle
