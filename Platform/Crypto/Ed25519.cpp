/*
 * Checks Ed25519 signatures with OpenSSL's one-shot verification, over bytes in memory or over a
 * file mapped read-only. The file form only obtains the bytes and hands them to the memory form,
 * so both share its length checks. A signature that does not match gives false, while a file that
 * cannot be examined or mapped throws.
 */
#include "Platform/Crypto/Ed25519.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "Platform/Files/FileDescriptor.h"

namespace platform::Ed25519 {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Takes the error from errno, so call it straight after the failing call, before another one can
// overwrite it.
std::system_error systemError(const std::filesystem::path& file) {
    return {errno, std::generic_category(), file.string()};
}

}  // namespace

bool verify(std::span<const std::uint8_t> message, std::span<const std::uint8_t> signature,
            std::span<const std::uint8_t> publicKey) {
    if (signature.size() != signatureLength || publicKey.size() != publicKeyLength) return false;
    std::unique_ptr<EVP_PKEY, KeyFree> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // The digest type stays null because Ed25519 does its own hashing; OpenSSL refuses one named
    // here.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // An empty span may have no data pointer; OpenSSL wants a valid one.
    static const std::uint8_t nothing = 0;
    const std::uint8_t* bytes = message.empty() ? &nothing : message.data();
    // Compared with 1 because OpenSSL may return a negative value on errors, which would convert
    // to true.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), bytes, message.size()) == 1;
}

bool verifyFile(const std::filesystem::path& file, std::span<const std::uint8_t> signature,
                std::span<const std::uint8_t> publicKey) {
    const auto fd = FileDescriptor::open(file, O_RDONLY);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throw systemError(file);
    if (!S_ISREG(info.st_mode)) throw std::system_error(EINVAL, std::generic_category(), file.string());
    const auto size = static_cast<std::size_t>(info.st_size);
    // mmap refuses a length of zero, so an empty file is verified as an empty message.
    if (size == 0) return verify({}, signature, publicKey);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapped == MAP_FAILED) throw systemError(file);
    const bool valid = verify({static_cast<const std::uint8_t*>(mapped), size}, signature, publicKey);
    ::munmap(mapped, size);
    return valid;
}

}  // namespace platform::Ed25519
