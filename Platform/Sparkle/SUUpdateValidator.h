#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Sparkle/SUCodeSigner.h"

namespace platform {

// Whether an extracted bundle may replace the installed one.
namespace SUUpdateValidator {

// The signer of a valid seal; none when the bundle is unsealed or its seal does not verify.
using ValidSigner = std::function<std::optional<SUCodeSigner>(const std::filesystem::path& app)>;

// Whether `app` carries a seal at all, valid or not.
bool isSealed(const std::filesystem::path& app);

// The signer of `app`'s seal when the seal, its chain to the trust anchors, every sealed file and
// every nested bundle check out, with its Developer ID, notarization and get-task-allow marks;
// none otherwise.
std::optional<SUCodeSigner> sealSigner(const std::filesystem::path& app);

// The one app bundle at the top of `folder`: a real folder named *.app, the only one there.
// Throws SUError (unarchiving) otherwise.
std::filesystem::path singleApp(const std::filesystem::path& folder);

// Checks `app` against the installed `host`: the same CFBundleIdentifier; CFBundleVersion equal to
// `offeredVersion` and newer than the host's; a CFBundleExecutable that is a plain name of a
// regular executable file in Contents/MacOS; and, when the host is sealed, a valid seal by the
// host's team with the host's signing identifier, not debuggable, Developer ID and notarized when
// the host is, as `validSigner` reads seals. A host without a seal vouches for no one, so with a
// `makerTeam` its update needs that team's valid Developer ID seal with the host's identifier, not
// debuggable, instead; without one it needs no seal. Throws SUError.
void validate(const std::filesystem::path& app, const Bundle& host, const std::string& offeredVersion,
              const ValidSigner& validSigner = sealSigner,
              const std::optional<std::string>& makerTeam = std::nullopt);

}  // namespace SUUpdateValidator
}  // namespace platform
