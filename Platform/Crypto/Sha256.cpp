/*
 * Computes SHA-256 through an OpenSSL context kept together with a count of the bytes fed to it.
 * Construction starts the context, updates feed it, and finishing takes the digest and starts it
 * again. The file forms run that same sequence over chunks read from a descriptor.
 */
#include "Platform/Crypto/Sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>

#include <new>
#include <vector>

#include "Platform/Files/FileDescriptor.h"

namespace platform {

struct Sha256::Context {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md{EVP_MD_CTX_new(), EVP_MD_CTX_free};
    std::int64_t bytes = 0;

    // Also restarts a used context, so one allocation serves successive digests. A failed
    // allocation of md surfaces here, as std::bad_alloc.
    void start() {
        if (!md || EVP_DigestInit_ex(md.get(), EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
        bytes = 0;
    }
};

namespace {

constexpr std::size_t chunkSize = 1 << 20;

}  // namespace

std::string Sha256::Digest::hex() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(value.size() * 2);
    for (const auto byte : value) {
        // High half first: the byte 0x2f gives "2f".
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    context_->start();
}

// Defaulted here, where Context is complete, because unique_ptr must see the whole type to delete
// it.
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::update(std::string_view bytes) {
    EVP_DigestUpdate(context_->md.get(), bytes.data(), bytes.size());
    context_->bytes += static_cast<std::int64_t>(bytes.size());
}

Sha256::Digest Sha256::finish() {
    Digest digest;
    EVP_DigestFinal_ex(context_->md.get(), digest.value.data(), nullptr);
    digest.bytes = context_->bytes;
    // A finalized context takes no more data until it is initialized again.
    context_->start();
    return digest;
}

Sha256::Digest Sha256::ofFile(const std::filesystem::path& file) {
    return ofFile(FileDescriptor::open(file, O_RDONLY));
}

Sha256::Digest Sha256::ofFile(const FileDescriptor& in) {
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // One buffer per thread: the seal's files are hashed on several threads at once.
    thread_local std::vector<char> chunk(chunkSize);
    Sha256 sha;
    while (const auto n = in.readSome(chunk.data(), chunk.size())) sha.update({chunk.data(), n});
    return sha.finish();
}

}  // namespace platform
