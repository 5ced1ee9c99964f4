#pragma once
#include <filesystem>

namespace platform {

// The PEM files whose certificates a seal must chain to: the code-signing roots, and apart from
// them the notary's roots, so that no code-signing certificate can pass for a notarization.
struct TrustAnchors {
    std::filesystem::path codeSigning;
    std::filesystem::path notary;

    // The anchors the build placed in the main bundle's resources (missing ones trust nothing).
    static TrustAnchors fromMainBundle();

    // The anchors every check in this process uses: the main bundle's until set otherwise.
    static TrustAnchors current();
    static void setCurrent(TrustAnchors anchors);
};

}  // namespace platform
