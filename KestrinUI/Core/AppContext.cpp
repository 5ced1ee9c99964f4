/*
 * Builds the context from the launch values and remembers it in a process-wide slot that does not
 * own it, so the callers' shared pointers decide how long it lives. Version and build come from
 * the bundle's Info dictionary, not from the context's state.
 */
#include "KestrinUI/Core/AppContext.h"

#include <system_error>
#include <utility>

#include "KestrinKit/Storage/TestHost.h"
#include "Platform/Bundle/Bundle.h"

namespace kestrin::ui {
namespace {

// A weak pointer, so that the slot never keeps a context alive after its last owner.
std::weak_ptr<AppContext>& currentSlot() {
    static std::weak_ptr<AppContext> slot;
    return slot;
}

// The suite's folder when it exists or can be made; an unusable suite falls back silently.
std::filesystem::path defaultsFolder(const StoreFolders& folders) {
    if (folders.defaultsSuite) {
        const std::filesystem::path suite(*folders.defaultsSuite);
        // The error code keeps a failure from throwing, and a folder that already exists is no
        // error.
        std::error_code error;
        std::filesystem::create_directories(suite, error);
        if (!error && std::filesystem::is_directory(suite, error)) return suite;
    }
    return platform::Defaults::standardFolder();
}

std::string textOr(const platform::PropertyList& info, const std::string& key, std::string fallback) {
    // Text that is present but empty is returned as it is, not replaced by the fallback.
    if (const auto* value = info.find(key)) {
        if (const auto* text = value->string()) return *text;
    }
    return fallback;
}

}  // namespace

// Members initialise in the order the class declares them: `product_` reads `config_`, `folders_`
// reads `bundleId_` and `defaults_` reads `folders_`. Reordering the declarations would read
// members not yet built.
AppContext::AppContext(std::string bundleId, const AccentPair& accent, OwnerConfig config,
                       const std::vector<std::string>& arguments, bool scripted)
    : bundleId_(std::move(bundleId)),
      config_(std::move(config)),
      product_(config_),
      accent_(accent),
      folders_(bundleId_, arguments, scripted, TestHost::isActive()),
      defaults_(defaultsFolder(folders_)) {}

std::shared_ptr<AppContext> AppContext::make(std::string bundleId, const AccentPair& accent,
                                             OwnerConfig config, const std::vector<std::string>& arguments,
                                             bool scripted) {
    // `std::make_shared` cannot reach the private constructor, hence the plain `new`.
    std::shared_ptr<AppContext> context(
        new AppContext(std::move(bundleId), accent, std::move(config), arguments, scripted));
    currentSlot() = context;
    return context;
}

std::shared_ptr<AppContext> AppContext::current() {
    return currentSlot().lock();
}

std::string AppContext::version() const {
    return versionOf(platform::Bundle::main().info());
}

std::string AppContext::build() const {
    return buildOf(platform::Bundle::main().info());
}

std::string AppContext::versionOf(const platform::PropertyList& info) {
    return textOr(info, "CFBundleShortVersionString", "1.0");
}

std::string AppContext::buildOf(const platform::PropertyList& info) {
    return textOr(info, "CFBundleVersion", "");
}

}  // namespace kestrin::ui
