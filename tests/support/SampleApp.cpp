#include "tests/support/SampleApp.h"

#include <fstream>

#include "Platform/Bundle/PropertyList.h"

namespace support {

void writeSampleApp(const std::filesystem::path& app, const std::string& identifier,
                    const std::string& version, const std::string& build, const std::string& script) {
    namespace fs = std::filesystem;
    fs::create_directories(app / "Contents" / "MacOS");
    platform::PropertyList::Dictionary info{
        {"CFBundleIdentifier", {identifier}},
        {"CFBundleExecutable", {std::string("Sample")}},
    };
    if (!version.empty()) info["CFBundleShortVersionString"] = {version};
    if (!build.empty()) info["CFBundleVersion"] = {build};
    std::ofstream(app / "Contents" / "Info.plist") << platform::PropertyList{info}.toXml();
    const auto executable = app / "Contents" / "MacOS" / "Sample";
    std::ofstream(executable) << script;
    fs::permissions(executable, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::replace);
}

}  // namespace support
