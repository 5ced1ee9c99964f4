/*
 * Streams files through OpenSSL's SHA-256 one after another on the calling thread and discards the
 * digests.
 */
#pragma once
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace porvalis::bench {

// The reference of the seal checks' benchmarks: reads and SHA-256es every file, nothing else.
inline void hashFiles(const std::vector<std::filesystem::path>& files) {
    // One 1 MiB buffer serves the whole list, so memory doesn't grow with file size: a 2.5 MiB
    // file takes three reads, and a fourth returning 0 ends its loop.
    std::vector<unsigned char> buffer(1 << 20);
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (const auto& file : files) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
        std::FILE* in = std::fopen(file.c_str(), "rb");
        std::size_t count = 0;
        while ((count = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
            EVP_DigestUpdate(context, buffer.data(), count);
        std::fclose(in);
        EVP_DigestFinal_ex(context, digest, nullptr);
        EVP_MD_CTX_free(context);
        // Keeps the compiler from treating the unused digest as dead work.
        benchmark::DoNotOptimize(digest);
    }
}

}  // namespace porvalis::bench
