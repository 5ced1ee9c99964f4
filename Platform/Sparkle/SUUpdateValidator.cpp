/*
 * Decides whether an extracted app may replace the installed one, throwing an SUError at the first
 * rule it breaks. validate compares identifier and version, then looks at the executable, and
 * turns to the seal last. For the seal, expectedSigner derives from the host who must have signed,
 * and checkSeal holds the update's signer against that. Both signers are read through the
 * ValidSigner passed in, by default sealSigner, so host and update are measured in the same way.
 */
#include "Platform/Sparkle/SUUpdateValidator.h"

#include <sys/stat.h>

#include <compare>

#include "Platform/CodeSigning/DeveloperID.h"
#include "Platform/CodeSigning/Requirement.h"
#include "Platform/CodeSigning/StaticCode.h"
#include "Platform/Sparkle/SUError.h"
#include "Platform/Sparkle/SUStandardVersionComparator.h"

namespace platform::SUUpdateValidator {
namespace {

SUError invalid(std::string message) {
    return SUError::sparkle(SUError::validation, std::move(message));
}

void checkExecutable(const std::filesystem::path& app, const Bundle& bundle) {
    const auto name = bundle.infoString("CFBundleExecutable");
    // The name becomes one path component below, so a slash or a dot name would lead out of the
    // MacOS folder. A NUL would cut the path short at c_str(), and another file than the one named
    // would be examined.
    if (!name || name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos ||
        name->find('\0') != std::string::npos)
        throw invalid("The update has no usable executable name.");
    struct stat info {};
    const auto executable = app / "Contents" / "MacOS" / *name;
    // lstat does not follow a link in the last component, so an executable that is a symbolic link
    // fails the regular file test.
    if (::lstat(executable.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & S_IXUSR) == 0)
        throw invalid("The update's executable is missing or is not a plain executable file.");
}

// Who must have sealed the update: the host's own signer, or for an unsealed host the maker's
// Developer ID with the host's identifier; none when nobody must.
std::optional<SUCodeSigner> expectedSigner(const Bundle& host, const ValidSigner& validSigner,
                                           const std::optional<std::string>& makerTeam) {
    // Only a host with no seal file takes this branch. A host whose seal is broken goes on to the
    // throw below and is never treated as unsealed; makerTeam plays no part for it.
    if (!isSealed(host.path())) {
        if (!makerTeam) return std::nullopt;
        return SUCodeSigner{host.identifier(), *makerTeam, true};
    }
    auto hostSigner = validSigner(host.path());
    // A host signer without a team is refused here, since two absent teams would compare equal in
    // checkSeal.
    if (!hostSigner || !hostSigner->team)
        throw invalid("The installed app's seal does not verify, so its update cannot be checked.");
    return hostSigner;
}

void checkSeal(const std::filesystem::path& app, const Bundle& host, const ValidSigner& validSigner,
               const std::optional<std::string>& makerTeam) {
    const auto expected = expectedSigner(host, validSigner, makerTeam);
    if (!expected) return;
    const auto signer = validSigner(app);
    if (!signer) throw invalid("The update is not validly sealed.");
    if (signer->team != expected->team) throw invalid("The update is sealed by another team.");
    if (signer->identifier != expected->identifier)
        throw invalid("The update is sealed with another identifier.");
    // The same requirement as for installing the host: an update may not drop what made the
    // installed copy a release build, and a debuggable build is never one.
    if (signer->debuggable) throw invalid("The update is a debuggable build.");
    // These two marks are asked for only when the expected signer has them: a host without
    // notarization accepts an update with or without it, but a notarized host never accepts one
    // that lacks it.
    if (expected->developerID && !signer->developerID)
        throw invalid("The update is not sealed with a Developer ID certificate.");
    if (expected->notarized && !signer->notarized) throw invalid("The update is not notarized.");
}

// Tests the requirement alone and skips the resources, which sealSigner has already verified in
// full before it calls this. A failed check is an answer here, not an error.
bool satisfies(const StaticCode& code, const std::string& requirement) {
    const auto compiled = Requirement::compile(requirement);
    try {
        code.checkValidity(StaticCode::doNotValidateResources, &*compiled);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

std::optional<SUCodeSigner> sealSigner(const std::filesystem::path& app) {
    const auto code = StaticCode::createWithPath(app);
    if (!code) return std::nullopt;
    try {
        code->checkValidity(StaticCode::checkNestedCode | StaticCode::strictValidate, nullptr);
        auto information = code->signingInformation(StaticCode::signingInformationFlag |
                                                    StaticCode::requirementInformationFlag);
        // Points into the entitlements, which stay in place while the identifier and team are
        // moved out below. An app without this entitlement counts as not debuggable.
        const auto* getTaskAllow = information.entitlements
                                       ? information.entitlements->find("com.apple.security.get-task-allow")
                                       : nullptr;
        return SUCodeSigner{
            std::move(information.identifier), std::move(information.teamIdentifier),
            satisfies(*code, std::string("anchor apple generic and certificate 1[field.") +
                                 DeveloperID::intermediateMarker + "] exists and certificate leaf[field." +
                                 DeveloperID::leafMarker + "] exists"),
            satisfies(*code, "notarized"),
            getTaskAllow && getTaskAllow->boolean() && *getTaskAllow->boolean()};
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

bool isSealed(const std::filesystem::path& app) {
    std::error_code error;
    return std::filesystem::exists(app / "Contents" / "_CodeSignature" / "CodeSignature", error);
}

std::filesystem::path singleApp(const std::filesystem::path& folder) {
    std::optional<std::filesystem::path> found;
    int apps = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".app") continue;
        // Counted before the kind is known, so a link or plain file named *.app beside the real
        // app makes two and the folder is refused.
        ++apps;
        std::error_code ignored;
        // is_directory follows links, so the link test has to come with it.
        if (!entry.is_symlink(ignored) && entry.is_directory(ignored)) found = entry.path();
    }
    if (error || apps != 1 || !found)
        throw SUError::sparkle(SUError::unarchiving, "The update does not hold exactly one app.");
    return *found;
}

void validate(const std::filesystem::path& app, const Bundle& host, const std::string& offeredVersion,
              const ValidSigner& validSigner, const std::optional<std::string>& makerTeam) {
    const auto bundle = Bundle::open(app);
    if (!bundle) throw invalid("The update is not an app bundle.");
    // Without the first test, a host and an update that both lack an identifier would match.
    if (!host.identifier() || bundle->identifier() != host.identifier())
        throw invalid("The update is for another app.");
    const auto version = bundle->infoString("CFBundleVersion");
    // Compared as exact text, so "1.0" does not pass for an offered "1.0.0", although the
    // comparator holds them equal.
    if (!version || *version != offeredVersion)
        throw invalid("The update's version is not the one the feed offered.");
    const auto& comparator = SUStandardVersionComparator::defaultComparator();
    // An equal version is refused as well: "1.5.5-335d3e2" does not replace "1.5.5", because the
    // comparator ignores what follows the "-". A host without a version counts as "0", so "1.0" is
    // newer than it.
    if (comparator.compareVersion(*version, host.infoString("CFBundleVersion").value_or("0")) !=
        std::strong_ordering::greater)
        throw SUError::sparkle(SUError::downgrade, "The update is not newer than the installed app.");
    checkExecutable(app, *bundle);
    checkSeal(app, host, validSigner, makerTeam);
}

}  // namespace platform::SUUpdateValidator
