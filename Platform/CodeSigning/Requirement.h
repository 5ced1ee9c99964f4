#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A compiled code requirement: clauses joined by "and", all of which must hold. The language:
//   anchor apple generic                        the chain ends in a configured code-signing anchor
//   identifier "ID"                             the seal's identifier is ID
//   certificate SLOT[subject.OU] = "TEXT"       that certificate's first subject OU is TEXT
//   certificate SLOT[field.OID] exists          that certificate has the extension OID
//   notarized                                   a notary's signature covers the same seal
// SLOT is leaf, root or N (N steps up from the leaf). Quoted texts cannot hold a quotation
// mark, so a quoted value can never end early and add a clause of its own.
struct Requirement {
    static constexpr int rootSlot = -1;

    struct AnchorAppleGeneric {
        friend bool operator==(const AnchorAppleGeneric&, const AnchorAppleGeneric&) = default;
    };
    struct Identifier {
        std::string value;
        friend bool operator==(const Identifier&, const Identifier&) = default;
    };
    struct SubjectOU {
        int slot;
        std::string value;
        friend bool operator==(const SubjectOU&, const SubjectOU&) = default;
    };
    struct FieldExists {
        int slot;
        std::string oid;
        friend bool operator==(const FieldExists&, const FieldExists&) = default;
    };
    struct Notarized {
        friend bool operator==(const Notarized&, const Notarized&) = default;
    };
    using Clause = std::variant<AnchorAppleGeneric, Identifier, SubjectOU, FieldExists, Notarized>;

    std::vector<Clause> clauses;

    // None when the text is not a requirement of the language above.
    static std::optional<Requirement> compile(std::string_view text);

    friend bool operator==(const Requirement&, const Requirement&) = default;
};

}  // namespace platform
