/*
 * Converts between bytes and padded Base64 text through OpenSSL's block functions. The decoder
 * checks length, alphabet and padding itself before OpenSSL sees the text, then drops the bytes
 * that padding stood for. The encoder sizes its buffer first and cuts it to the length written.
 */
#include "Platform/Crypto/Base64.h"

#include <openssl/evp.h>

#include <string>

namespace platform {

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    // Four characters for each started group of three bytes, plus one for the zero byte
    // EVP_EncodeBlock appends: 4 bytes give (4 + 2) / 3 * 4 + 1 = 9, cut to 8 below.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.size() % 4 != 0) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              c == '+' || c == '/';
        // '=' may only close the text, at most twice.
        const bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
        if (!alphabet && !padding) return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    if (text.empty()) return bytes;
    const std::string input(text);
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(input.data()),
                                        static_cast<int>(input.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as decoded bytes.
    std::size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    // For "TQ==" OpenSSL reports 3 bytes and padding is 2, so 1 byte remains.
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

}  // namespace platform
