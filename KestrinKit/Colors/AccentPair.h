#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

// The accent of one app of the box: a gradient and an ink colour for each appearance.
struct AccentPair {
    struct Stops {
        std::uint32_t top;
        std::uint32_t bottom;
        std::uint32_t ink;
        friend bool operator==(const Stops&, const Stops&) = default;
    };

    std::string name;  // the app's identifier, or "pearl"
    Stops dark;
    Stops light;

    // One pair per app of the box; the first is the family look's default accent.
    static std::span<const AccentPair> all();
    static const AccentPair& orvey();
    static const AccentPair& velvik();
    static const AccentPair& torsel();
    static const AccentPair& pinnard();
    static const AccentPair& folimar();
    static const AccentPair& dezorn();
    static const AccentPair& quiplet();
    static const AccentPair& tarnole();
    static const AccentPair& orbick();
    static const AccentPair& flimet();
    static const AccentPair& spindra();
    static const AccentPair& vorrel();
    static const AccentPair& nimbrel();
    // The neutral accent, the hub's own; not in `all()`.
    static const AccentPair& pearl();

    // The pair whose name equals `identifier` exactly, else pearl.
    static AccentPair named(std::string_view identifier);

    const std::string& description() const { return name; }
    friend bool operator==(const AccentPair&, const AccentPair&) = default;
};

}  // namespace kestrin
