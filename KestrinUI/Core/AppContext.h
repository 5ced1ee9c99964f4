#pragma once
#include <memory>
#include <string>
#include <vector>

#include "KestrinKit/Colors/AccentPair.h"
#include "KestrinKit/Config/OwnerConfig.h"
#include "KestrinKit/Config/Product.h"
#include "KestrinKit/Storage/StoreFolders.h"
#include "KestrinUI/Core/Accent.h"
#include "Platform/Bundle/PropertyList.h"
#include "Platform/Defaults/Defaults.h"

namespace kestrin::ui {

// What the kit's windows and settings know about the application hosting them, built once at launch
// on the main thread and never changed. Needs only Qt Core: the application's model links it
// without a display.
class AppContext {
public:
    // Builds the context and makes it `current()`, as the last step, so `current()` never sees a
    // half-built one. The folders follow a scripted run's "--state-dir" and the test-host flag.
    static std::shared_ptr<AppContext> make(std::string bundleId, const AccentPair& accent,
                                            OwnerConfig config, const std::vector<std::string>& arguments,
                                            bool scripted);

    // The most recently made context while anything owns it; empty once the last owner lets go.
    // One process-wide slot, read and written on the main thread.
    static std::shared_ptr<AppContext> current();

    const std::string& bundleId() const { return bundleId_; }
    const OwnerConfig& config() const { return config_; }
    const Product& product() const { return product_; }
    const Accent& accent() const { return accent_; }
    const StoreFolders& folders() const { return folders_; }
    // The domain is the bundle identifier: in the suite's folder when it names one that can be made,
    // else in the standard defaults folder.
    platform::Defaults& defaults() { return defaults_; }
    const platform::Defaults& defaults() const { return defaults_; }

    // The main bundle's "CFBundleShortVersionString", read at each call; "1.0" when absent or not text.
    std::string version() const;
    // The main bundle's "CFBundleVersion"; empty when absent or not text.
    std::string build() const;
    // The same rules over a given Info dictionary.
    static std::string versionOf(const platform::PropertyList& info);
    static std::string buildOf(const platform::PropertyList& info);

private:
    AppContext(std::string bundleId, const AccentPair& accent, OwnerConfig config,
               const std::vector<std::string>& arguments, bool scripted);

    std::string bundleId_;
    OwnerConfig config_;
    Product product_;
    Accent accent_;
    StoreFolders folders_;
    platform::Defaults defaults_;
};

}  // namespace kestrin::ui
