#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class FileDescriptor;

// SHA-256 (OpenSSL EVP) of bytes given piece by piece, or of a whole file read in bounded chunks
// so that a large download never sits in memory. The one digest of files for every layer.
class Sha256 {
public:
    using Value = std::array<std::uint8_t, 32>;

    // A digest with the number of bytes it covers.
    struct Digest {
        Value value{};
        std::int64_t bytes = 0;

        std::string hex() const;  // 64 lower-case hexadecimal digits
        friend bool operator==(const Digest&, const Digest&) = default;
    };

    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;

    void update(std::string_view bytes);
    // The digest of everything given so far; the object then starts over.
    Digest finish();

    // Throws std::system_error when the file cannot be opened or read.
    static Digest ofFile(const std::filesystem::path& file);
    // The digest of what is left to read of a file opened elsewhere, as a seal's files are opened
    // only once they show as regular files. Throws std::system_error when it cannot be read.
    static Digest ofFile(const FileDescriptor& in);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace platform
