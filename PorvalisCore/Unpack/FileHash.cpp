/*
 * Hashes a file with OpenSSL's SHA-256 in one pass that also counts the bytes, so digest and size
 * come from the same read.
 */
#include "PorvalisCore/Unpack/FileHash.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace porvalis::FileHash {
namespace {

constexpr std::size_t chunkSize = 1 << 20;

struct Fd {
    int fd;
    ~Fd() { ::close(fd); }
};

struct MdDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Takes the error from errno, so call it straight after the failed call, before another can
// overwrite it.
[[noreturn]] void throwErrno(const char* what, const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), std::string(what) + " " + file.string());
}

}  // namespace

Digest sha256(const std::filesystem::path& file) {
    const Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) throwErrno("cannot open", file);
    ::posix_fadvise(in.fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::unique_ptr<EVP_MD_CTX, MdDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) throw std::bad_alloc();

    std::vector<unsigned char> chunk(chunkSize);
    std::int64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(in.fd, chunk.data(), chunk.size());
        if (n < 0) {
            // A signal interrupted the read before it took any data, so the same read is tried
            // again.
            if (errno == EINTR) continue;
            throwErrno("cannot read", file);
        }
        // Zero means end of file; a short read does not end the loop, and only its n bytes are
        // hashed and counted.
        if (n == 0) break;
        EVP_DigestUpdate(ctx.get(), chunk.data(), static_cast<std::size_t>(n));
        total += n;
    }

    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &length);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: byte 0x3f gives "3", then "f".
        hex += digits[md[i] >> 4];
        hex += digits[md[i] & 0xf];
    }
    return {std::move(hex), total};
}

std::string sha256Hex(const std::filesystem::path& file) {
    return sha256(file).hex;
}

}  // namespace porvalis::FileHash
