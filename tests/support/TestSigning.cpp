/*
 * Issues throwaway X.509 certificates with OpenSSL and hands them out as PEM identities, so
 * signing code can be tested against chains that are right except for one chosen point. The
 * TestSigning constructor does all the work: each root is issued first, then what it signs,
 * because issue() needs the issuer's certificate and key. Only the two trusted roots' certificates
 * reach the disk, as the anchor files; the authorities' keys die with the constructor, so no
 * further leaf can be issued later. makeApp stands apart and writes an unsigned bundle for such an
 * identity to sign.
 */
#include "tests/support/TestSigning.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Platform/CodeSigning/DeveloperID.h"

namespace support {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// A certificate with its private key. Both are needed to act as issuer: the certificate gives the
// issuer name and the key makes the signature.
struct Issued {
    Key key{nullptr, EVP_PKEY_free};
    Certificate certificate{nullptr, X509_free};
};

// Turns a failed step into an exception that names it, so a test stops where the setup broke and
// not later at a puzzling verification result.
void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test signing: ") + what);
}

Key newKey() {
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    require(key != nullptr, "key");
    return key;
}

struct Blueprint {
    std::string commonName;
    std::string organizationalUnit;  // none when empty
    bool authority = false;
    std::vector<std::pair<std::string, std::string>> extensions;  // name, value as openssl.cnf writes them
};

// Issues a certificate for `blueprint`, signed by `issuer` or self-signed without one.
Issued issue(const Blueprint& blueprint, const Issued* issuer) {
    // Shared by all calls in the process, so certificates from one issuer differ in serial number
    // even when two TestSigning objects exist.
    static long serial = 1;
    Issued result;
    result.key = newKey();
    result.certificate.reset(X509_new());
    X509* cert = result.certificate.get();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    // Valid from an hour ago until a day ahead (86400 seconds), so a small difference between
    // clocks does not make a new certificate look not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, result.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    const auto add = [&](const char* field, const std::string& value) {
        X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0);
    };
    if (!blueprint.organizationalUnit.empty()) add("OU", blueprint.organizationalUnit);
    add("O", "Test Maker");
    add("CN", blueprint.commonName);
    // Without an issuer the certificate stands in as its own, so the subject must be complete
    // before it is copied into the issuer name on the next line.
    X509* issuerCert = issuer ? issuer->certificate.get() : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));

    auto extensions = blueprint.extensions;
    // The basic pair goes ahead of the blueprint's own extensions. An authority needs CA:TRUE and
    // keyCertSign, or path validation would refuse what it issues; a leaf gets CA:FALSE and may
    // only sign data.
    if (blueprint.authority) {
        extensions.insert(extensions.begin(), {{"basicConstraints", "critical,CA:TRUE"},
                                               {"keyUsage", "critical,keyCertSign,cRLSign"}});
    } else {
        extensions.insert(extensions.begin(), {{"basicConstraints", "critical,CA:FALSE"},
                                               {"keyUsage", "critical,digitalSignature"}});
    }
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuerCert, cert, nullptr, nullptr, 0);
    for (const auto& [field, value] : extensions) {
        // The name may be a known short name or a dotted object identifier; the latter works here
        // because its value is given in raw DER form.
        X509_EXTENSION* extension = X509V3_EXT_nconf(nullptr, &context, field.c_str(), value.c_str());
        require(extension != nullptr, "extension");
        // The certificate takes a copy, so the extension is still ours to free.
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers the names, dates, key and extensions, so it has to come last: a change
    // after this line would make the certificate fail to verify. X509_sign returns the signature's
    // size, hence the test for more than zero.
    require(X509_sign(cert, issuer ? issuer->key.get() : result.key.get(), EVP_sha256()) > 0, "sign");
    return result;
}

std::string pem(X509* certificate) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), certificate);
    char* bytes = nullptr;
    // `bytes` points into the BIO's own buffer, so the text is copied into the string before the
    // BIO is freed on return.
    const long length = BIO_get_mem_data(bio.get(), &bytes);
    return std::string(bytes, static_cast<std::size_t>(length));
}

std::string pem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // With no cipher and no password callback the key is written unencrypted, so a reader needs no
    // passphrase.
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* bytes = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &bytes);
    return std::string(bytes, static_cast<std::size_t>(length));
}

// Everything is copied out as text, so `leaf` may be a temporary that is freed right after the
// call.
platform::SigningIdentity identity(const Issued& leaf, const std::string& chain) {
    return {pem(leaf.certificate.get()), pem(leaf.key.get()), chain};
}

void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    require(out.good(), "write");
}

const std::pair<std::string, std::string> codeSigningUsage{"extendedKeyUsage", "codeSigning"};
// The marker's mere presence is what counts; its value is the DER form of NULL, tag 05 with length
// 00.
const std::pair<std::string, std::string> developerIDAuthority{platform::DeveloperID::intermediateMarker,
                                                               "critical,DER:05:00"};
const std::pair<std::string, std::string> developerIDApplication{platform::DeveloperID::leafMarker,
                                                                 "critical,DER:05:00"};

}  // namespace

TestSigning::TestSigning(const std::filesystem::path& folder, const std::string& team) {
    const auto root = issue({"Test Root CA", "", true, {}}, nullptr);
    const auto authority =
        issue({"Developer ID Certification Authority", "", true, {developerIDAuthority}}, &root);
    // Leaves carry the intermediate as their chain. The root is left out, since a verifier has to
    // find it among its own anchors.
    const auto chain = pem(authority.certificate.get());
    // With the same `ou`, the two variants have the same subject and usage and differ in the
    // marker, apart from fresh keys and serials, so a different verdict on them points at the
    // marker check.
    const auto leaf = [&](const std::string& ou, bool developerIDLeaf) {
        Blueprint blueprint{"Developer ID Application: Test (" + ou + ")", ou, false, {codeSigningUsage}};
        if (developerIDLeaf) blueprint.extensions.push_back(developerIDApplication);
        return identity(issue(blueprint, &authority), chain);
    };
    developerID_ = leaf(team, true);
    development_ = leaf(team, false);
    otherTeam_ = leaf(otherTeamIdentifier, true);
    // X.509 requires a verifier to reject a critical extension it does not know. This leaf has the
    // right usage, marker and team, so that rule is the one it puts to the test.
    unknownCritical_ =
        identity(issue({"Odd",
                        team,
                        false,
                        {codeSigningUsage, developerIDApplication, {"1.2.3.4.5", "critical,DER:05:00"}}},
                       &authority),
                 chain);
    withoutUsage_ =
        identity(issue({"Mail", team, false, {{"extendedKeyUsage", "emailProtection"}}}, &authority), chain);

    // The stranger's leaf copies the team, usage and marker of a good one. Its root is not written
    // to an anchor file, so trust is what it lacks.
    const auto stranger = issue({"Stranger Root CA", "", true, {}}, nullptr);
    untrusted_ =
        identity(issue({"Stranger", team, false, {codeSigningUsage, developerIDApplication}}, &stranger), "");

    const auto notaryRoot = issue({"Test Notary Root", "", true, {}}, nullptr);
    // Issued directly by its root, so there is no intermediate and the chain is empty.
    notary_ = identity(issue({"Test Notary", "", false, {}}, &notaryRoot), "");

    anchors_ = {folder / "CodeSigningAnchors.pem", folder / "NotaryAnchors.pem"};
    write(anchors_.codeSigning, pem(root.certificate.get()));
    write(anchors_.notary, pem(notaryRoot.certificate.get()));
}

void makeApp(const std::filesystem::path& app, const std::string& identifier,
             const std::map<std::string, std::string>& files) {
    // The bundle's stem names the executable: "Demo.app" gets Contents/MacOS/Demo, and
    // CFBundleExecutable says the same.
    const auto name = app.stem().string();
    write(app / "Contents" / "Info.plist",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
          "<key>CFBundleIdentifier</key><string>" +
              identifier + "</string><key>CFBundleExecutable</key><string>" + name +
              "</string><key>CFBundleVersion</key><string>1</string></dict></plist>\n");
    write(app / "Contents" / "MacOS" / name, "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(app / "Contents" / "MacOS" / name, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    // Extra files come last, so an entry for "Contents/Info.plist" replaces the default list. An
    // entry for the executable replaces its content but keeps the execute bit, as truncating a
    // file leaves its mode alone.
    for (const auto& [path, content] : files) write(app / path, content);
}

}  // namespace support
