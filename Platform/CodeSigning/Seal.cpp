/*
 * Builds the manifest of a bundle's contents, signs its serialized bytes and stores both in the
 * seal folder. Notarizing signs the stored manifest again with another identity, so it has to come
 * after sealing, and sealing again discards it. Both paths get their signature from the same
 * helper, and input it cannot use ends in an exception.
 */
#include "Platform/CodeSigning/Seal.h"

#include <openssl/pem.h>

#include <system_error>

#include "Platform/CodeSigning/OpenSsl.h"
#include "Platform/CodeSigning/SealFormat.h"
#include "Platform/Files/AtomicWrite.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuse(const std::string& what) {
    throw std::system_error(std::make_error_code(std::errc::invalid_argument), what);
}

std::string detachedSignature(const std::string& content, const SigningIdentity& identity) {
    auto certificateBio = ssl::memoryBio(identity.certificatePem);
    ssl::Certificate certificate(PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr));
    auto keyBio = ssl::memoryBio(identity.privateKeyPem);
    ssl::Key key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    if (!certificate || !key) refuse("signing identity");

    ssl::Certificates chain(sk_X509_new_null());
    auto chainBio = ssl::memoryBio(identity.chainPem);
    // Reading past the last certificate returns null, which ends the loop; an empty chainPem adds
    // nothing.
    while (X509* extra = PEM_read_bio_X509(chainBio.get(), nullptr, nullptr, nullptr))
        sk_X509_push(chain.get(), extra);

    auto data = ssl::memoryBio(content);
    // CMS_BINARY keeps OpenSSL from translating line endings, so the signature covers the bytes as
    // given; CMS_DETACHED leaves the content out of the result.
    ssl::Cms cms(CMS_sign(certificate.get(), key.get(), chain.get(), data.get(), CMS_BINARY | CMS_DETACHED));
    if (!cms) refuse("signing identity");
    ssl::Bio out(BIO_new(BIO_s_mem()));
    if (i2d_CMS_bio(out.get(), cms.get()) != 1) refuse("signature");
    char* bytes = nullptr;
    // `bytes` points into the memory BIO, so it is copied before `out` goes away, by length
    // because DER may hold zero bytes.
    const long length = BIO_get_mem_data(out.get(), &bytes);
    return std::string(bytes, static_cast<std::size_t>(length));
}

// Links are recorded at once, while regular files are gathered and hashed in one batch. Digests
// come back in the order of `regular`, so index i pairs each with its key.
PropertyList::Dictionary listFiles(const fs::path& bundle) {
    PropertyList::Dictionary files;
    std::vector<std::string> regular;
    for (const auto& [key, entry] : seal::listEntries(bundle)) {
        if (entry.kind == seal::Entry::other) refuse("not a file or symbolic link: " + key);
        if (entry.kind == seal::Entry::symlink)
            files.emplace(key, PropertyList{PropertyList::Dictionary{{seal::symlinkKey, {entry.target}}}});
        else
            regular.push_back(key);
    }
    const auto digests = seal::sha256Files(bundle, regular);
    for (std::size_t i = 0; i < regular.size(); ++i)
        files.emplace(regular[i],
                      PropertyList{PropertyList::Dictionary{
                          {seal::digestKey, {PropertyList::Data(digests[i].begin(), digests[i].end())}}}});
    return files;
}

}  // namespace

void sealBundle(const fs::path& bundle, const std::string& identifier,
                const PropertyList::Dictionary& entitlements,
                const std::optional<SigningIdentity>& identity) {
    const PropertyList manifest{PropertyList::Dictionary{
        {seal::identifierKey, {identifier}},
        {seal::entitlementsKey, {entitlements}},
        {seal::filesKey, {listFiles(bundle)}},
    }};
    // Serialized once, so that the bytes signed are the very bytes written.
    const auto bytes = manifest.toXml();
    const auto signature = identity ? detachedSignature(bytes, *identity) : std::string();

    fs::create_directories(bundle / seal::folder);
    std::error_code ignored;
    // A notarization covers the previous manifest's bytes and would not match the new ones.
    fs::remove(seal::notarization(bundle), ignored);
    writeAtomically(seal::codeResources(bundle), bytes);
    // Written even when empty: StaticCode takes a bundle without this file for unsigned, not ad
    // hoc.
    writeAtomically(seal::codeSignature(bundle), signature);
}

void notarizeBundle(const fs::path& bundle, const SigningIdentity& notary) {
    writeAtomically(seal::notarization(bundle),
                    detachedSignature(seal::readFile(seal::codeResources(bundle)), notary));
}

}  // namespace platform
