/*
 * Fills "%@" with text and "%lld" with integers, taken in order or by a position such as "%2$@",
 * and turns "%%" into a percent sign. It walks the format once, copying the literal text between
 * placeholders. Any placeholder it cannot fill gives no result at all, never a half-filled text,
 * which lets the caller fall back to another format. Arguments left over are accepted.
 */
#include "KestrinKit/Text/TextFormat.h"

namespace kestrin::TextFormat {

std::optional<std::string> fill(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string result;
    result.reserve(format.size());
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        const auto percent = format.find('%', i);
        result.append(
            format.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i));
        if (percent == std::string_view::npos) break;
        i = percent + 1;
        if (i < format.size() && format[i] == '%') {
            result.push_back('%');
            ++i;
            continue;
        }

        std::size_t index = next;
        bool positional = false;
        std::size_t digitsEnd = i;
        while (digitsEnd < format.size() && format[digitsEnd] >= '0' && format[digitsEnd] <= '9') ++digitsEnd;
        // Digits count as a position only before a "$". Otherwise `i` stays on the first digit and
        // the placeholder is refused below, as in "%5lld".
        if (digitsEnd > i && digitsEnd < format.size() && format[digitsEnd] == '$') {
            // A position beyond the arguments is refused below; cap the digits so it cannot overflow.
            if (digitsEnd - i > 6) return std::nullopt;
            index = std::stoul(std::string(format.substr(i, digitsEnd - i)));
            // Positions start at 1, and subtracting from 0 would wrap around.
            if (index == 0) return std::nullopt;
            --index;
            positional = true;
            i = digitsEnd + 1;
        }
        if (index >= arguments.size()) return std::nullopt;

        const auto& argument = arguments[index];
        // At the end of the format this yields an empty piece, so a lone "%" there is refused.
        if (format.substr(i, 1) == "@") {
            const auto* text = std::get_if<std::string>(&argument);
            if (!text) return std::nullopt;
            result += *text;
            i += 1;
        } else if (format.substr(i, 3) == "lld") {
            const auto* number = std::get_if<std::int64_t>(&argument);
            if (!number) return std::nullopt;
            result += std::to_string(*number);
            i += 3;
        } else {
            return std::nullopt;
        }
        // Positions leave the running count alone: in "%2$@ %@" the second placeholder takes the
        // first argument.
        if (!positional) ++next;
    }
    return result;
}

}  // namespace kestrin::TextFormat
