/*
 * Makes an Ed25519 key pair on construction and signs with it through OpenSSL, giving keys and
 * signatures as raw bytes or Base64. The private key stays in key_ for the object's lifetime, so
 * signatures fit only the public key of the same object. The unique_ptr makes the class movable
 * but not copyable.
 */
#pragma once
#include <openssl/evp.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Crypto/Base64.h"

namespace support {

// An Ed25519 key pair made for one test run, so no private key ever sits in the repository.
class EdKeys {
public:
    EdKeys() {
        EVP_PKEY* raw = nullptr;
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
        // key_ takes ownership only once generation has succeeded; a failure throws from the
        // constructor, so no object exists without a key.
        if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &raw) != 1)
            throw std::runtime_error("Ed25519 key generation failed");
        key_.reset(raw);
    }

    std::vector<std::uint8_t> publicKey() const {
        // A raw Ed25519 public key is 32 bytes, which makes 44 characters of Base64.
        std::vector<std::uint8_t> bytes(32);
        std::size_t length = bytes.size();
        EVP_PKEY_get_raw_public_key(key_.get(), bytes.data(), &length);
        return bytes;
    }
    std::string publicKeyBase64() const { return base64(publicKey()); }

    std::vector<std::uint8_t> sign(const std::string& message) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        std::vector<std::uint8_t> signature(64);
        std::size_t length = signature.size();
        // Ed25519 hashes internally, so the digest argument must be null and the whole message
        // goes in one call. The signature is 64 bytes whatever the message's length.
        if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
            EVP_DigestSign(context.get(), signature.data(), &length,
                           reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1)
            throw std::runtime_error("Ed25519 signing failed");
        return signature;
    }
    std::string signBase64(const std::string& message) const { return base64(sign(message)); }
    std::string signFileBase64(const std::string& path) const {
        // Binary mode and rdbuf pass the bytes on unchanged; the signature must cover exactly what
        // is in the file.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return signBase64(bytes.str());
    }

    static std::string base64(const std::vector<std::uint8_t>& bytes) {
        return platform::base64Encode(bytes);
    }

private:
    struct Free {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
};

}  // namespace support
