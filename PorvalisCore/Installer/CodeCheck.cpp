/*
 * Decides whether a bundle on disk carries the maker's signature, by building code requirement
 * strings and having platform::StaticCode test the bundle against them. The functions given a path
 * open it as a StaticCode first; those that test validity go through CodeCheck::check, which
 * compiles the requirement and turns platform errors into Failure. verify lets a Failure out so
 * that its caller learns which test failed, while the yes-or-no questions catch it and answer
 * false. The flags passed along settle how much is validated. Nothing is kept between calls.
 */
#include "PorvalisCore/Installer/CodeCheck.h"

#include "Platform/CodeSigning/CodeSigningError.h"
#include "Platform/CodeSigning/DeveloperID.h"
#include "Platform/CodeSigning/Requirement.h"

namespace porvalis {
namespace {

// " and certificate 1[field.<authority marker>] exists and certificate leaf[field.<leaf marker>] exists"
std::string developerIDMarkers() {
    // Starts with " and", so it can only follow another clause of a requirement.
    return std::string(" and certificate 1[field.") + platform::DeveloperID::intermediateMarker +
           "] exists and certificate leaf[field." + platform::DeveloperID::leafMarker + "] exists";
}

std::string oursRequirement(const std::string& identifier) {
    // The identifier goes in unescaped, so a requirement built here is to be evaluated through
    // checkFor, which refuses a quotation mark.
    return "anchor apple generic and identifier \"" + identifier +
           "\" and certificate leaf[subject.OU] = \"" + std::string(CodeCheck::team) + "\"";
}

// The requirement language cannot quote a quotation mark, so an identifier holding one could
// only end its quoted text early and add clauses of its own: such a requirement is refused
// as one that does not compile.
void checkFor(const platform::StaticCode& code, std::uint32_t flags, const std::string& identifier,
              const std::string& requirement) {
    if (identifier.find('"') != std::string::npos) throw CodeCheck::Failure::invalid("bad requirement");
    CodeCheck::check(code, flags, requirement);
}

// Whether the seal of `app` meets the maker's Developer ID requirement for `identifier`, checked
// with `flags`: what they validate, the files included or not, is the difference between callers.
bool isDeveloperIDSeal(const std::filesystem::path& app, const std::string& identifier, std::uint32_t flags) {
    const auto code = platform::StaticCode::createWithPath(app);
    if (!code) return false;
    try {
        checkFor(*code, flags, identifier, CodeCheck::requirement(identifier, false));
        return true;
    } catch (const CodeCheck::Failure&) {
        return false;
    }
}

}  // namespace

// Runs while Failure is being constructed, on the member value, so value must stay declared before
// text_. A team mismatch that found ABC reads notOurTeam(ABC); one that found no team reads
// notOurTeam.
std::string CodeCheck::Failure::describe(const decltype(value)& value) {
    struct Visitor {
        std::string operator()(const Invalid& c) const { return "invalid(" + c.detail + ")"; }
        std::string operator()(const NotOurTeam& c) const {
            return c.found ? "notOurTeam(" + *c.found + ")" : "notOurTeam";
        }
        std::string operator()(const WrongIdentifier& c) const {
            return c.found ? "wrongIdentifier(" + *c.found + ")" : "wrongIdentifier";
        }
        std::string operator()(const Unsigned&) const { return "unsigned"; }
        std::string operator()(const Debuggable&) const { return "debuggable"; }
        std::string operator()(const NotDeveloperID&) const { return "notDeveloperID"; }
        std::string operator()(const NotNotarized&) const { return "notNotarized"; }
    };
    // A case added to the variant needs its own overload in Visitor, or this does not compile.
    return std::visit(Visitor{}, value);
}

std::string CodeCheck::requirement(const std::string& identifier, bool notarized) {
    // For the identifier a.b this asks for the Apple anchor, identifier "a.b", the team and both
    // markers; with notarized it only adds a clause, so whatever meets the longer form meets the
    // shorter.
    return oursRequirement(identifier) + developerIDMarkers() + (notarized ? " and notarized" : "");
}

void CodeCheck::check(const platform::StaticCode& code, std::uint32_t flags,
                      const std::optional<std::string>& requirement) {
    // Declared outside the try because checkValidity is handed a pointer to it; without a
    // requirement that pointer is null and only the signature itself is validated.
    std::optional<platform::Requirement> compiled;
    if (requirement) {
        compiled = platform::Requirement::compile(*requirement);
        if (!compiled) throw Failure::invalid("bad requirement");
    }
    try {
        code.checkValidity(flags, compiled ? &*compiled : nullptr);
    } catch (const std::system_error& error) {
        // Kept apart from the other errors so that verify can tell a bundle without a signature
        // from one whose signature is bad.
        if (error.code() == platform::CodeSigningError::unsignedCode) throw Failure::unsignedCode();
        throw Failure::invalid(error.what());
    }
}

std::pair<std::optional<std::string>, std::optional<std::string>> CodeCheck::signingInfo(
    const platform::StaticCode& code) {
    try {
        auto info = code.signingInformation(platform::StaticCode::signingInformationFlag);
        return {std::move(info.identifier), std::move(info.teamIdentifier)};
    } catch (const std::system_error&) {
        throw Failure::unsignedCode();
    }
}

bool CodeCheck::hasGetTaskAllow(const platform::StaticCode& code) {
    try {
        const auto info = code.signingInformation(platform::StaticCode::requirementInformationFlag);
        const auto* entry =
            info.entitlements ? info.entitlements->find("com.apple.security.get-task-allow") : nullptr;
        // True only for an entitlement that is present, boolean and true.
        return entry && entry->boolean() && *entry->boolean();
    } catch (const std::system_error&) {
        return false;
    }
}

void CodeCheck::verify(const std::filesystem::path& app, const std::string& identifier, Policy,
                       std::shared_ptr<const platform::WrittenDigests> written) {
    const auto code = platform::StaticCode::createWithPath(app, std::move(written));
    if (!code) throw Failure::unsignedCode();
    // Comes before the signing information is read, so a damaged bundle is reported as invalid or
    // unsigned and not by whatever team or identifier it names.
    check(*code, releaseFlags, std::nullopt);
    const auto [foundIdentifier, foundTeam] = signingInfo(*code);
    // An empty optional differs from any team, so a signature without one fails here too, with
    // nothing in found.
    if (foundTeam != team) throw Failure::notOurTeam(foundTeam);
    if (foundIdentifier != identifier) throw Failure::wrongIdentifier(foundIdentifier);
    if (hasGetTaskAllow(*code)) throw Failure::debuggable();
    try {
        checkFor(*code, releaseFlags, identifier, requirement(identifier, false));
    } catch (const Failure&) {
        throw Failure::notDeveloperID();
    }
    try {
        // Differs from the requirement just met by the notarization clause alone, which is why a
        // failure is named after it. Asked first, it would report a copy lacking the Developer ID
        // markers as not notarized.
        checkFor(*code, releaseFlags, identifier, requirement(identifier, true));
    } catch (const Failure&) {
        throw Failure::notNotarized();
    }
}

bool CodeCheck::isOurs(const std::filesystem::path& app, const std::string& identifier) {
    const auto code = platform::StaticCode::createWithPath(app);
    if (!code) return false;
    try {
        checkFor(*code, oursFlags, identifier, oursRequirement(identifier));
        const auto [foundIdentifier, foundTeam] = signingInfo(*code);
        return foundTeam == team && foundIdentifier == identifier;
    } catch (const Failure&) {
        return false;
    }
}

bool CodeCheck::holdsSeal(const std::filesystem::path& app, const std::string& identifier) {
    // Unlike releaseFlags, oursFlags asks for neither every architecture nor a revocation check.
    return isDeveloperIDSeal(app, identifier, oursFlags);
}

bool CodeCheck::signsAs(const std::filesystem::path& app, const std::string& identifier) {
    return isDeveloperIDSeal(app, identifier, teamFlags);
}

std::optional<CodeCheck::Signer> CodeCheck::signer(const std::filesystem::path& app) {
    const auto code = platform::StaticCode::createWithPath(app);
    if (!code) return std::nullopt;
    try {
        auto [identifier, foundTeam] = signingInfo(*code);
        // No validity check is made: this is what the signature states, and either field may be
        // empty.
        return Signer{std::move(identifier), std::move(foundTeam)};
    } catch (const Failure&) {
        return std::nullopt;
    }
}

bool CodeCheck::isDebuggable(const std::filesystem::path& app) {
    const auto code = platform::StaticCode::createWithPath(app);
    return code && hasGetTaskAllow(*code);
}

// Initialized at run time, so another file's static initializer must not call it: the order
// between files is not defined.
const std::function<bool(const std::filesystem::path&)> CodeCheck::isOurTeam =
    [](const std::filesystem::path& bundle) {
        const auto code = platform::StaticCode::createWithPath(bundle);
        if (!code) return false;
        try {
            // Calls check directly, as no identifier from outside enters this requirement.
            check(*code, teamFlags,
                  "anchor apple generic" + developerIDMarkers() + " and certificate leaf[subject.OU] = \"" +
                      std::string(team) + "\"");
            return true;
        } catch (const Failure&) {
            return false;
        }
    };

}  // namespace porvalis
