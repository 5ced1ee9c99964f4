/*
 * Keeps one process-wide pair of anchor paths behind a mutex: the first read fills it from the
 * main bundle unless a pair was set before, and setting it changes what later reads return.
 */
#include "Platform/CodeSigning/TrustAnchors.h"

#include <mutex>
#include <optional>

#include "BuildSettings.h"
#include "Platform/Bundle/Bundle.h"

namespace platform {
namespace {

std::mutex lock;
std::optional<TrustAnchors> chosen;

std::filesystem::path mainResource(const char* name) {
    const auto& bundle = Bundle::main();
    // A resource that is not found still gives a path, directly under the resource folder.
    return bundle.resource(name).value_or(bundle.resourcePath() / name);
}

}  // namespace

TrustAnchors TrustAnchors::fromMainBundle() {
    return {mainResource(build::trustAnchorsResource), mainResource(build::notaryAnchorsResource)};
}

TrustAnchors TrustAnchors::current() {
    std::scoped_lock guard(lock);
    if (!chosen) chosen = fromMainBundle();
    return *chosen;
}

void TrustAnchors::setCurrent(TrustAnchors anchors) {
    std::scoped_lock guard(lock);
    chosen = std::move(anchors);
}

}  // namespace platform
