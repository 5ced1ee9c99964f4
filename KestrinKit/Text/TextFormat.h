#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kestrin {

// A value filled into a text's format: a text for "%@", a whole number for "%lld".
using FormatArgument = std::variant<std::string, std::int64_t>;

// Fills the placeholders of a string-table format with type checks, so that a broken translation
// is refused instead of reading the wrong value.
namespace TextFormat {

// Placeholders are "%@" and "%lld", taken in order, or with a position ("%2$@", "%1$lld") as a
// translation reorders them; "%%" is a percent sign. None when a placeholder is malformed, names
// an argument that does not exist, or expects the other kind of value.
std::optional<std::string> fill(std::string_view format, std::span<const FormatArgument> arguments);

}  // namespace TextFormat
}  // namespace kestrin
