#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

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

    // What opening a file does with a symbolic link as its last component.
    enum class Links { follow, refuse };

    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;

    void update(std::string_view bytes);
    // The digest of everything given so far; the object then starts over.
    Digest finish();

    // Throws std::system_error when the file cannot be opened or read (ELOOP for a refused link).
    static Digest ofFile(const std::filesystem::path& file, Links links = Links::follow);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace platform
