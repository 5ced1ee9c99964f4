#include "Platform/Url/ReadableUrl.h"

#include <unicode/uchar.h>
#include <unicode/uidna.h>
#include <unicode/utf8.h>

#include <array>
#include <memory>
#include <optional>

namespace platform {
namespace {

struct IdnaCloser {
    void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// UTS #46 processing is immutable once opened, so threads may share the one instance.
const UIDNA* idna() {
    static const std::unique_ptr<UIDNA, IdnaCloser> shared = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UIDNA, IdnaCloser> opened(uidna_openUTS46(
            UIDNA_NONTRANSITIONAL_TO_UNICODE | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status));
        if (U_FAILURE(status)) opened.reset();
        return opened;
    }();
    return shared.get();
}

std::string unicodeHost(std::string_view host) {
    if (host.empty() || host.front() == '[' || !idna()) return std::string(host);
    std::array<char, 1024> out{};
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const auto length = uidna_nameToUnicodeUTF8(idna(), host.data(), static_cast<int32_t>(host.size()),
                                                out.data(), static_cast<int32_t>(out.size()), &info, &status);
    if (U_FAILURE(status) || info.errors != 0) return std::string(host);
    return std::string(out.data(), static_cast<std::size_t>(length));
}

std::optional<unsigned char> escapedByte(std::string_view text, std::size_t at) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (at + 2 >= text.size() || text[at] != '%') return std::nullopt;
    const int high = digit(text[at + 1]);
    const int low = digit(text[at + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<unsigned char>(high * 16 + low);
}

// `text` with each escaped UTF-8 character outside ASCII that shows decoded; every other escape as
// written.
std::string decodedCharacters(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = escapedByte(text, at);
        if (!lead || *lead < 0x80) {
            out += text[at++];
            continue;
        }
        const int length = U8_COUNT_TRAIL_BYTES(*lead) + 1;
        std::string bytes;
        for (int i = 0; i < length; ++i) {
            const auto byte = escapedByte(text, at + 3 * static_cast<std::size_t>(i));
            if (!byte) break;
            bytes += static_cast<char>(*byte);
        }
        int32_t offset = 0;
        UChar32 c = 0;
        if (static_cast<int>(bytes.size()) == length)
            U8_NEXT(reinterpret_cast<const uint8_t*>(bytes.data()), offset, length, c);
        if (static_cast<int>(bytes.size()) == length && offset == length && c >= 0 && u_isgraph(c)) {
            out += bytes;
            at += 3 * static_cast<std::size_t>(length);
        } else {
            out.append(text.substr(at, 3));
            at += 3;
        }
    }
    return out;
}

}  // namespace

std::string readableUrl(std::string_view encoded) {
    const std::size_t colon = encoded.find(':');
    if (colon == std::string_view::npos || encoded.substr(colon + 1, 2) != "//")
        return decodedCharacters(encoded);
    const std::size_t start = colon + 3;
    const std::size_t end = std::min(encoded.find_first_of("/?#", start), encoded.size());
    const std::string_view authority = encoded.substr(start, end - start);

    std::string out(encoded.substr(0, start));
    std::string_view hostAndPort = authority;
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        out += decodedCharacters(userInfo.substr(0, userInfo.find(':')));
        out += '@';
        hostAndPort = authority.substr(at + 1);
    }
    // A bracketed IPv6 address holds colons of its own; a name's port follows the first.
    const std::size_t portColon =
        hostAndPort.starts_with('[') ? hostAndPort.find(':', hostAndPort.find(']')) : hostAndPort.find(':');
    const std::string_view host = hostAndPort.substr(0, portColon);
    out += unicodeHost(host);
    out += hostAndPort.substr(host.size());
    out += decodedCharacters(encoded.substr(end));
    return out;
}

}  // namespace platform
