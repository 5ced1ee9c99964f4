#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "Platform/CodeSigning/Seal.h"
#include "Platform/CodeSigning/TrustAnchors.h"

namespace support {

// A code-signing hierarchy made at run time, its anchors written under `folder`:
//   root -> Developer ID authority (1.2.840.113635.100.6.2.6, critical)
//        -> leaves of `team` with and without the Developer ID Application marker
//           (1.2.840.113635.100.6.1.13, critical), and a Developer ID leaf of another team;
//   a notary root -> notary; a stranger root that no anchor names; and leaves of `team`
//   with an unknown critical extension or without the code-signing usage.
class TestSigning {
public:
    TestSigning(const std::filesystem::path& folder, const std::string& team);

    // The anchors of this hierarchy; install() makes them the process's.
    platform::TrustAnchors anchors() const { return anchors_; }
    void install() const { platform::TrustAnchors::setCurrent(anchors_); }

    const platform::SigningIdentity& developerID() const { return developerID_; }
    const platform::SigningIdentity& development() const { return development_; }
    const platform::SigningIdentity& otherTeam() const { return otherTeam_; }
    const platform::SigningIdentity& untrusted() const { return untrusted_; }
    const platform::SigningIdentity& notary() const { return notary_; }
    // Leaves of `team` under the Developer ID authority that must not verify.
    const platform::SigningIdentity& unknownCriticalExtension() const { return unknownCritical_; }
    const platform::SigningIdentity& withoutCodeSigningUsage() const { return withoutUsage_; }

    static constexpr const char* otherTeamIdentifier = "OTHERTEAM1";

private:
    platform::TrustAnchors anchors_;
    platform::SigningIdentity developerID_, development_, otherTeam_, untrusted_, notary_, unknownCritical_,
        withoutUsage_;
};

// Writes a small app bundle: Info.plist, an executable, and the given extra files (relative
// path to content).
void makeApp(const std::filesystem::path& app, const std::string& identifier,
             const std::map<std::string, std::string>& files = {});

}  // namespace support
