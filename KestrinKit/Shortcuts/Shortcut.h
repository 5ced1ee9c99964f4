#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace kestrin {

// A keyboard shortcut: a macOS virtual key code (the stored form; the hot-key layer translates it
// for the display server) and four modifiers. JSON: {"keyCode": 40, "modifiers": 12}.
struct Shortcut {
    // An option set whose bits are control 1, option 2, shift 4, command 8. Other bits read from
    // a stored value are kept and mapped to nothing.
    class Modifiers {
    public:
        static const Modifiers control;
        static const Modifiers option;
        static const Modifiers shift;
        static const Modifiers command;

        constexpr Modifiers() = default;
        constexpr explicit Modifiers(std::int64_t rawValue) : rawValue_(rawValue) {}
        constexpr Modifiers(std::initializer_list<Modifiers> members) {
            for (const auto member : members) rawValue_ |= member.rawValue_;
        }

        // Of a system hot key's Carbon flags, and of a key event's AppKit modifier flags (other
        // bits ignored).
        static Modifiers withCarbonFlags(std::uint32_t carbonFlags);
        static Modifiers withEventFlags(std::uint64_t eventFlags);

        constexpr std::int64_t rawValue() const { return rawValue_; }
        // The Carbon mask under which a hot key is registered.
        std::uint32_t carbonMask() const;
        // "⌃⌥⇧⌘", of the members present.
        std::string glyphs() const;

        constexpr bool isEmpty() const { return rawValue_ == 0; }
        constexpr bool contains(Modifiers other) const {
            return (rawValue_ & other.rawValue_) == other.rawValue_;
        }
        constexpr void insert(Modifiers other) { rawValue_ |= other.rawValue_; }
        constexpr void remove(Modifiers other) { rawValue_ &= ~other.rawValue_; }

        friend constexpr Modifiers operator|(Modifiers a, Modifiers b) {
            return Modifiers(a.rawValue_ | b.rawValue_);
        }
        friend constexpr Modifiers operator&(Modifiers a, Modifiers b) {
            return Modifiers(a.rawValue_ & b.rawValue_);
        }
        friend constexpr Modifiers operator^(Modifiers a, Modifiers b) {
            return Modifiers(a.rawValue_ ^ b.rawValue_);
        }
        friend constexpr Modifiers operator-(Modifiers a, Modifiers b) {
            return Modifiers(a.rawValue_ & ~b.rawValue_);
        }
        friend bool operator==(const Modifiers&, const Modifiers&) = default;

    private:
        std::int64_t rawValue_ = 0;
    };

    struct Recording;

    std::uint16_t keyCode = 0;
    Modifiers modifiers;

    // A system hot key as the system reports it; none for a key code outside 0 to 65534.
    static std::optional<Shortcut> withCarbonModifiers(std::int64_t keyCode, std::uint32_t carbonModifiers);

    // Holds Control, Option or Command, or is a function key: Shift alone is not enough.
    bool isUsable() const;
    // Modifier glyphs, then the key's label; `layout` is the character the keyboard layout gives the
    // key, when the caller could determine it.
    std::string displayText(std::optional<std::string_view> layout = std::nullopt) const;
    // For VoiceOver and help: the modifiers' names, then the key's, joined by "-" (Shift-Command-K).
    std::string spokenText(std::optional<std::string_view> layout = std::nullopt) const;

    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

inline constexpr Shortcut::Modifiers Shortcut::Modifiers::control(1);
inline constexpr Shortcut::Modifiers Shortcut::Modifiers::option(2);
inline constexpr Shortcut::Modifiers Shortcut::Modifiers::shift(4);
inline constexpr Shortcut::Modifiers Shortcut::Modifiers::command(8);

// What one key press while recording a shortcut comes to.
struct Shortcut::Recording {
    struct Set {
        Shortcut shortcut;
        friend bool operator==(const Set&, const Set&) = default;
    };
    struct Cancel {
        friend bool operator==(const Cancel&, const Cancel&) = default;
    };
    struct Clear {
        friend bool operator==(const Clear&, const Clear&) = default;
    };
    struct NeedsModifier {
        friend bool operator==(const NeedsModifier&, const NeedsModifier&) = default;
    };
    // A modifier alone was pressed; the recorder keeps listening.
    struct Waiting {
        friend bool operator==(const Waiting&, const Waiting&) = default;
    };

    std::variant<Set, Cancel, Clear, NeedsModifier, Waiting> value;

    static Recording set(Shortcut shortcut) { return {Set{shortcut}}; }
    static Recording cancel() { return {Cancel{}}; }
    static Recording clear() { return {Clear{}}; }
    static Recording needsModifier() { return {NeedsModifier{}}; }
    static Recording waiting() { return {Waiting{}}; }

    // Escape cancels and Delete clears only when pressed bare; a bare key or Shift with a key is
    // taken only when `allowsBareKey`, except function keys, which are always taken.
    static Recording of(std::uint16_t keyCode, Modifiers modifiers, bool allowsBareKey);

    friend bool operator==(const Recording&, const Recording&) = default;
};

void to_json(nlohmann::json& json, const Shortcut::Modifiers& modifiers);
void from_json(const nlohmann::json& json, Shortcut::Modifiers& modifiers);
void to_json(nlohmann::json& json, const Shortcut& shortcut);
// Throws nlohmann::json::exception on a missing member, a non-integer or a key code out of range.
void from_json(const nlohmann::json& json, Shortcut& shortcut);

}  // namespace kestrin

template <>
struct std::hash<kestrin::Shortcut::Modifiers> {
    std::size_t operator()(const kestrin::Shortcut::Modifiers& modifiers) const noexcept {
        return std::hash<std::int64_t>{}(modifiers.rawValue());
    }
};

// The key code, then the modifiers' raw value.
template <>
struct std::hash<kestrin::Shortcut> {
    std::size_t operator()(const kestrin::Shortcut& shortcut) const noexcept {
        const std::size_t key = std::hash<std::uint16_t>{}(shortcut.keyCode);
        const std::size_t modifiers = std::hash<kestrin::Shortcut::Modifiers>{}(shortcut.modifiers);
        return key ^ (modifiers + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2));
    }
};
