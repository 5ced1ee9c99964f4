#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace platform {

// Ed25519 signatures (the EdDSA signatures that update feeds carry for each download).
namespace Ed25519 {

inline constexpr std::size_t publicKeyLength = 32;
inline constexpr std::size_t signatureLength = 64;

// True only when `signature` is a valid signature of `message` by `publicKey`; keys and
// signatures of the wrong length are simply invalid.
bool verify(std::span<const std::uint8_t> message, std::span<const std::uint8_t> signature,
            std::span<const std::uint8_t> publicKey);

// The same over the whole content of `file`, which is mapped rather than read into memory
// (Ed25519 cannot be computed piece by piece). Throws std::system_error when it cannot be read.
bool verifyFile(const std::filesystem::path& file, std::span<const std::uint8_t> signature,
                std::span<const std::uint8_t> publicKey);

}  // namespace Ed25519
}  // namespace platform
