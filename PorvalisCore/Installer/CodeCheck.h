#pragma once
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "BuildSettings.h"
#include "Platform/CodeSigning/StaticCode.h"

namespace porvalis {

// Whether an app bundle on disk was built and signed by the maker: validly sealed, by the
// maker's team, with the expected identifier, not a debuggable build, Developer ID and
// notarized. Stateless; every check may run on any thread and may take long on a big bundle.
struct CodeCheck {
    // The maker's signing team: the subject OU of its signing certificates.
    static constexpr std::string_view team = build::teamIdentifier;

    enum class Policy { release };

    struct Failure : std::exception {
        struct Invalid {
            std::string detail;
            friend bool operator==(const Invalid&, const Invalid&) = default;
        };
        struct NotOurTeam {
            std::optional<std::string> found;
            friend bool operator==(const NotOurTeam&, const NotOurTeam&) = default;
        };
        struct WrongIdentifier {
            std::optional<std::string> found;
            friend bool operator==(const WrongIdentifier&, const WrongIdentifier&) = default;
        };
        struct Unsigned {
            friend bool operator==(const Unsigned&, const Unsigned&) = default;
        };
        struct Debuggable {
            friend bool operator==(const Debuggable&, const Debuggable&) = default;
        };
        struct NotDeveloperID {
            friend bool operator==(const NotDeveloperID&, const NotDeveloperID&) = default;
        };
        struct NotNotarized {
            friend bool operator==(const NotNotarized&, const NotNotarized&) = default;
        };

        std::variant<Invalid, NotOurTeam, WrongIdentifier, Unsigned, Debuggable, NotDeveloperID, NotNotarized>
            value;

        static Failure invalid(std::string detail) { return {Invalid{std::move(detail)}}; }
        static Failure notOurTeam(std::optional<std::string> found) { return {NotOurTeam{std::move(found)}}; }
        static Failure wrongIdentifier(std::optional<std::string> found) {
            return {WrongIdentifier{std::move(found)}};
        }
        static Failure unsignedCode() { return {Unsigned{}}; }
        static Failure debuggable() { return {Debuggable{}}; }
        static Failure notDeveloperID() { return {NotDeveloperID{}}; }
        static Failure notNotarized() { return {NotNotarized{}}; }

        Failure(decltype(value) v) : value(std::move(v)), text_(describe(value)) {}

        // The case name, then the payload in parentheses when there is one.
        const char* what() const noexcept override { return text_.c_str(); }

        friend bool operator==(const Failure& a, const Failure& b) { return a.value == b.value; }

    private:
        static std::string describe(const decltype(value)& value);
        std::string text_;
    };

    struct Signer {
        std::optional<std::string> identifier;
        std::optional<std::string> team;
        friend bool operator==(const Signer&, const Signer&) = default;
    };

    // Validity flags of the checks.
    static constexpr std::uint32_t releaseFlags =
        platform::StaticCode::checkAllArchitectures | platform::StaticCode::checkNestedCode |
        platform::StaticCode::strictValidate | platform::StaticCode::enforceRevocationChecks;
    static constexpr std::uint32_t oursFlags =
        platform::StaticCode::checkNestedCode | platform::StaticCode::strictValidate;
    static constexpr std::uint32_t teamFlags = platform::StaticCode::doNotValidateResources;

    // Throws Failure: the first check that fails decides which. `written`: the digests of the app's
    // files from the unpack that wrote them (Unpacker::Unpacked), taken for those files instead of
    // reading them back (platform::StaticCode::createWithPath).
    static void verify(const std::filesystem::path& app, const std::string& identifier, Policy policy,
                       std::shared_ptr<const platform::WrittenDigests> written = nullptr);
    // Validly sealed by the maker's team with this identifier, Developer ID or not. Never throws.
    static bool isOurs(const std::filesystem::path& app, const std::string& identifier);
    // What a copy of the app outside the install roots must be to count as the app: sealed in
    // full (every sealed file there and unchanged, nothing added, nested code of the team) by the
    // maker's Developer ID, with this identifier. Never throws.
    static bool holdsSeal(const std::filesystem::path& app, const std::string& identifier);
    // Whether the seal's signature verifies as holdsSeal asks, its files not looked at: cheap, so
    // it is asked before a copy's files are walked. Never throws.
    static bool signsAs(const std::filesystem::path& app, const std::string& identifier);
    static std::optional<Signer> signer(const std::filesystem::path& app);
    static bool isDebuggable(const std::filesystem::path& app);

    // The Developer ID requirement for the identifier, or with `notarized` the notarization one.
    static std::string requirement(const std::string& identifier, bool notarized);

    // Throws Failure: unsigned for an unsealed bundle, invalid otherwise.
    static void check(const platform::StaticCode& code, std::uint32_t flags,
                      const std::optional<std::string>& requirement);
    // (identifier, team). Throws Failure::unsignedCode().
    static std::pair<std::optional<std::string>, std::optional<std::string>> signingInfo(
        const platform::StaticCode& code);
    static bool hasGetTaskAllow(const platform::StaticCode& code);

    // A valid Developer ID seal of the maker's team, whatever the identifier: what OtherCopies
    // asks of a copy it offers for the Trash. Resources are not validated, only the seal and its
    // chain, so it says who signed a copy, not that the copy is still what they signed.
    static const std::function<bool(const std::filesystem::path&)> isOurTeam;
};

}  // namespace porvalis
