#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrin::DiagnosticReport {

// The most log lines a report carries, counted after scrubbing.
inline constexpr std::size_t lineLimit = 200;

using Facts = std::vector<std::pair<std::string, std::string>>;

// The report: "<app> report", the facts as "key: value", an empty line, the last `lineLimit`
// scrubbed log lines and an empty line after them, and the family footer. Lines are joined with
// line feeds, none at the end.
std::string text(std::string_view appName, const Facts& facts, const std::vector<std::string>& logLines,
                 std::string_view hostName, std::string_view userName, std::string_view homeFolder);

// The line with the home folder written as "~" (only where "/" or the end of the line follows it),
// or none when it still names the computer or the user: case-insensitively, where the name is not
// part of a longer word. Empty names and an empty home folder are not looked for.
std::optional<std::string> scrub(std::string_view line, std::string_view hostName, std::string_view userName,
                                 std::string_view homeFolder);

}  // namespace kestrin::DiagnosticReport
