#include "Platform/CodeSigning/StaticCode.h"

#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/CodeSigning/CodeSigningError.h"
#include "Platform/CodeSigning/DeveloperID.h"
#include "Platform/CodeSigning/OpenSsl.h"
#include "Platform/CodeSigning/SealFormat.h"
#include "Platform/CodeSigning/TrustAnchors.h"

namespace platform {

namespace detail {

// What one StaticCode learnt about its bundle: the seal's bytes, their parse, and the resource
// checks (strictValidate, checkNestedCode) that passed under exactly those bytes.
struct StaticCodeMemo {
    std::mutex lock;
    std::string codeResources;
    std::shared_ptr<const PropertyList::Dictionary> manifest;
    std::optional<std::uint32_t> validatedFlags;  // none until a resource check passed

    bool covers(const std::string& seal, std::uint32_t wanted) {
        std::scoped_lock guard(lock);
        return validatedFlags && codeResources == seal && (*validatedFlags & wanted) == wanted;
    }
    void record(const std::string& seal, std::uint32_t passed) {
        std::scoped_lock guard(lock);
        if (codeResources == seal) validatedFlags = validatedFlags.value_or(0) | passed;
    }
};

}  // namespace detail

namespace {

namespace fs = std::filesystem;

// Critical extensions OpenSSL does not know that a chain may carry: the Developer ID markers
// of the certification authority and of the application certificate. Any other unknown
// critical extension still fails, as it must.
constexpr std::array markerOids = {DeveloperID::intermediateMarker, DeveloperID::leafMarker};

[[noreturn]] void fail(CodeSigningError error, const std::string& detail = {}) {
    if (detail.empty()) throw std::system_error(error);
    throw std::system_error(error, detail);
}

bool isMarker(const ASN1_OBJECT* object) {
    char text[80];
    if (OBJ_obj2txt(text, sizeof text, object, 1) <= 0) return false;
    return std::find_if(markerOids.begin(), markerOids.end(),
                        [&](const char* oid) { return std::string_view(oid) == text; }) != markerOids.end();
}

int allowMarkerExtensions(int ok, X509_STORE_CTX* context) {
    if (ok || X509_STORE_CTX_get_error(context) != X509_V_ERR_UNHANDLED_CRITICAL_EXTENSION) return ok;
    X509* certificate = X509_STORE_CTX_get_current_cert(context);
    if (!certificate) return 0;
    for (int i = 0; i < X509_get_ext_count(certificate); ++i) {
        X509_EXTENSION* extension = X509_get_ext(certificate, i);
        if (X509_EXTENSION_get_critical(extension) && !X509_supported_extension(extension) &&
            !isMarker(X509_EXTENSION_get_object(extension)))
            return 0;
    }
    return 1;
}

ssl::Store loadAnchors(const fs::path& pem) {
    ssl::Store store(X509_STORE_new());
    // An anchors file that is missing or unreadable leaves the store empty: nothing is trusted.
    if (!pem.empty()) X509_STORE_load_file(store.get(), pem.c_str());
    // The S/MIME purpose that certificate checks default to would refuse a code-signing leaf;
    // the code-signing usage is checked on the leaf instead.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);
    X509_STORE_set_verify_cb(store.get(), allowMarkerExtensions);
    return store;
}

using Chain = std::vector<ssl::Certificate>;

// Verifies a detached CMS signature over `content` and returns the signer's chain, leaf first,
// ending in one of the anchors in `anchorsPem`.
Chain verifiedChain(const std::string& der, const std::string& content, const fs::path& anchorsPem) {
    auto input = ssl::memoryBio(der);
    ssl::Cms cms(d2i_CMS_bio(input.get(), nullptr));
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed ||
        CMS_is_detached(cms.get()) != 1 || sk_CMS_SignerInfo_num(CMS_get0_SignerInfos(cms.get())) != 1)
        fail(CodeSigningError::malformedSeal);

    auto store = loadAnchors(anchorsPem);
    auto data = ssl::memoryBio(content);
    if (CMS_verify(cms.get(), nullptr, store.get(), data.get(), nullptr,
                   CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) != 1)
        fail(CodeSigningError::signatureInvalid);

    // CMS_get0_signers does not take references: only the stack is ours to free.
    ssl::BorrowedCertificates signers(CMS_get0_signers(cms.get()));
    if (!signers || sk_X509_num(signers.get()) != 1) fail(CodeSigningError::signatureInvalid);
    X509* leaf = sk_X509_value(signers.get(), 0);

    ssl::Certificates included(CMS_get1_certs(cms.get()));
    ssl::StoreContext context(X509_STORE_CTX_new());
    if (!context || X509_STORE_CTX_init(context.get(), store.get(), leaf, included.get()) != 1 ||
        X509_verify_cert(context.get()) != 1)
        fail(CodeSigningError::untrusted,
             X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get())));

    ssl::Certificates built(X509_STORE_CTX_get1_chain(context.get()));
    Chain chain;
    for (int i = 0; i < sk_X509_num(built.get()); ++i) {
        X509* certificate = sk_X509_value(built.get(), i);
        X509_up_ref(certificate);
        chain.emplace_back(certificate);
    }
    return chain;
}

bool maySignCode(X509* leaf) {
    // Without the extension OpenSSL reports every usage; a code-signing leaf must name it.
    return (X509_get_extension_flags(leaf) & EXFLAG_XKUSAGE) &&
           (X509_get_extended_key_usage(leaf) & XKU_CODE_SIGN);
}

std::optional<std::string> firstSubjectOU(X509* certificate) {
    X509_NAME* subject = X509_get_subject_name(certificate);
    const int index = X509_NAME_get_index_by_NID(subject, NID_organizationalUnitName, -1);
    if (index < 0) return std::nullopt;
    unsigned char* utf8 = nullptr;
    const int length =
        ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index)));
    if (length < 0) return std::nullopt;
    std::string result(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(length));
    OPENSSL_free(utf8);
    return result;
}

bool hasExtension(X509* certificate, const std::string& oid) {
    std::unique_ptr<ASN1_OBJECT, ssl::Deleter<ASN1_OBJECT, ASN1_OBJECT_free>> object(
        OBJ_txt2obj(oid.c_str(), 1));
    return object && X509_get_ext_by_OBJ(certificate, object.get(), -1) >= 0;
}

// A bundle's seal, read and (unless ad hoc) verified.
struct Seal {
    std::string codeResources;
    std::shared_ptr<const PropertyList::Dictionary> manifest;
    Chain chain;  // empty for an ad-hoc seal, which no certificate signs

    const std::string& identifier() const { return *manifest->at(seal::identifierKey).string(); }
    const PropertyList::Dictionary& files() const { return *manifest->at(seal::filesKey).dictionary(); }
};

bool isSealedPath(const std::string& key) {
    const fs::path path(key);
    if (key.empty() || path.is_absolute() || path.lexically_normal().generic_string() != key) return false;
    if (*path.begin() == "..") return false;
    return key != seal::folder && key.rfind(std::string(seal::folder) + "/", 0) != 0;
}

bool isFileEntry(const PropertyList& entry) {
    const auto* fields = entry.dictionary();
    if (!fields || fields->size() != 1) return false;
    if (const auto* digest = entry.find(seal::digestKey))
        return digest->data() && digest->data()->size() == 32;
    const auto* target = entry.find(seal::symlinkKey);
    return target && target->string();
}

// Far above any real signature, which holds a few certificates.
constexpr std::size_t maxSignatureBytes = 1 << 20;

std::string readSealFile(const fs::path& file, std::size_t maxBytes) {
    try {
        return seal::readFile(file, maxBytes);
    } catch (const std::system_error&) {
        fail(CodeSigningError::malformedSeal, file.filename().string());
    }
}

// The bytes of CodeResources; an unsigned bundle is one without a CodeSignature file.
std::string readCodeResources(const fs::path& bundle) {
    std::error_code error;
    if (!fs::exists(seal::codeSignature(bundle), error)) fail(CodeSigningError::unsignedCode);
    return readSealFile(seal::codeResources(bundle), PropertyList::maxBytes);
}

// CodeResources as a manifest, parsed once for the same bytes. Only XML is accepted, the format
// sealing writes: the binary reader is left to lists that nobody vouches for.
std::shared_ptr<const PropertyList::Dictionary> parseManifest(const std::string& bytes,
                                                              detail::StaticCodeMemo& memo) {
    {
        std::scoped_lock guard(memo.lock);
        if (memo.manifest && memo.codeResources == bytes) return memo.manifest;
    }
    auto list = PropertyList::parseXml(bytes);
    const auto* identifier = list ? list->find(seal::identifierKey) : nullptr;
    const auto* entitlements = list ? list->find(seal::entitlementsKey) : nullptr;
    const auto* files = list ? list->find(seal::filesKey) : nullptr;
    if (!identifier || !identifier->string() || !entitlements || !entitlements->dictionary() || !files ||
        !files->dictionary())
        fail(CodeSigningError::malformedSeal, "CodeResources");
    for (const auto& [key, entry] : *files->dictionary())
        if (!isSealedPath(key) || !isFileEntry(entry)) fail(CodeSigningError::malformedSeal, key);
    auto manifest = std::make_shared<const PropertyList::Dictionary>(std::move(*list->dictionary()));
    std::scoped_lock guard(memo.lock);
    memo.codeResources = bytes;
    memo.manifest = manifest;
    memo.validatedFlags.reset();
    return manifest;
}

// The signature is checked over the exact bytes of CodeResources before they are parsed, so
// a certificate-backed seal's manifest is read only once its signer vouches for it.
Seal readVerifiedSeal(const fs::path& bundle, detail::StaticCodeMemo& memo) {
    Seal result{readCodeResources(bundle), nullptr, {}};
    const auto signature = readSealFile(seal::codeSignature(bundle), maxSignatureBytes);
    if (!signature.empty()) {
        result.chain = verifiedChain(signature, result.codeResources, TrustAnchors::current().codeSigning);
        if (!maySignCode(result.chain.front().get()))
            fail(CodeSigningError::untrusted, "no code-signing usage");
    }
    result.manifest = parseManifest(result.codeResources, memo);
    return result;
}

// The files of a bundle whose digests their writer gave (StaticCode::createWithPath).
struct Written {
    const WrittenDigests* digests = nullptr;
    const std::string& prefix;
};

// The digests of the bundle's files at `keys`, in their order: the writer's where it gave one, else
// read back (sha256Files).
std::vector<seal::Digest> digestsOf(const fs::path& bundle, const std::vector<std::string>& keys,
                                    const Written& written) {
    if (!written.digests) return seal::sha256Files(bundle, keys);
    std::vector<seal::Digest> digests(keys.size());
    std::vector<std::string> unwritten;
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (const auto* digest = written.digests->find(written.prefix + keys[i])) {
            digests[i] = *digest;
        } else {
            unwritten.push_back(keys[i]);
            places.push_back(i);
        }
    }
    const auto read = seal::sha256Files(bundle, unwritten);
    for (std::size_t i = 0; i < read.size(); ++i) digests[places[i]] = read[i];
    return digests;
}

void validateResources(const fs::path& bundle, const Seal& sealed, bool strict, const Written& written) {
    const auto present = seal::listEntries(bundle);
    // Files are hashed together, on several threads, up to the first sealed item that is missing
    // or of another kind; the first difference in the seal's order is reported, as one by one.
    std::vector<std::string> files;
    std::vector<const PropertyList::Data*> expectedDigests;
    std::optional<std::string> firstMismatch;
    for (const auto& [key, expected] : sealed.files()) {
        const auto found = present.find(key);
        const auto* target = expected.find(seal::symlinkKey);
        const bool sameKind =
            found != present.end() &&
            (target ? found->second.kind == seal::Entry::symlink && found->second.target == *target->string()
                    : found->second.kind == seal::Entry::file);
        if (!sameKind) {
            firstMismatch = key;
            break;
        }
        if (target) continue;
        files.push_back(key);
        expectedDigests.push_back(expected.find(seal::digestKey)->data());
    }
    const auto digests = digestsOf(bundle, files, written);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!std::equal(digests[i].begin(), digests[i].end(), expectedDigests[i]->begin(),
                        expectedDigests[i]->end()))
            fail(CodeSigningError::resourceModified, files[i]);
    if (firstMismatch) fail(CodeSigningError::resourceModified, *firstMismatch);
    if (!strict) return;
    for (const auto& [key, entry] : present) {
        if (!sealed.files().count(key)) fail(CodeSigningError::resourceModified, key);
        if (entry.kind == seal::Entry::symlink && !seal::staysInside(key, entry.target))
            fail(CodeSigningError::invalidSymlink, key);
    }
}

// Contents/Frameworks/*, Contents/Library/*/*.app and Contents/PlugIns/*.
std::vector<fs::path> nestedBundles(const fs::path& bundle) {
    std::vector<fs::path> found;
    const auto folders = [](const fs::path& parent) {
        std::vector<fs::path> result;
        std::error_code error;
        for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error))
            if (it->symlink_status().type() == fs::file_type::directory) result.push_back(it->path());
        std::sort(result.begin(), result.end());
        return result;
    };
    const auto contents = bundle / "Contents";
    for (auto& framework : folders(contents / "Frameworks")) found.push_back(std::move(framework));
    for (const auto& group : folders(contents / "Library"))
        for (auto& app : folders(group))
            if (app.extension() == ".app") found.push_back(std::move(app));
    for (auto& plugIn : folders(contents / "PlugIns")) found.push_back(std::move(plugIn));
    return found;
}

bool isNotarized(const fs::path& bundle, const Seal& sealed) {
    std::error_code error;
    if (!fs::exists(seal::notarization(bundle), error)) return false;
    try {
        verifiedChain(seal::readFile(seal::notarization(bundle), maxSignatureBytes), sealed.codeResources,
                      TrustAnchors::current().notary);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

X509* certificateAt(const Chain& chain, int slot) {
    if (chain.empty()) return nullptr;
    if (slot == Requirement::rootSlot) return chain.back().get();
    return slot >= 0 && static_cast<std::size_t>(slot) < chain.size() ? chain[slot].get() : nullptr;
}

bool satisfies(const fs::path& bundle, const Seal& sealed, const Requirement::Clause& clause) {
    struct Visitor {
        const fs::path& bundle;
        const Seal& sealed;
        // Every certificate chain of a verified seal ends in a configured anchor.
        bool operator()(const Requirement::AnchorAppleGeneric&) const { return !sealed.chain.empty(); }
        bool operator()(const Requirement::Identifier& c) const { return sealed.identifier() == c.value; }
        bool operator()(const Requirement::SubjectOU& c) const {
            X509* certificate = certificateAt(sealed.chain, c.slot);
            return certificate && firstSubjectOU(certificate) == c.value;
        }
        bool operator()(const Requirement::FieldExists& c) const {
            X509* certificate = certificateAt(sealed.chain, c.slot);
            return certificate && hasExtension(certificate, c.oid);
        }
        bool operator()(const Requirement::Notarized&) const { return isNotarized(bundle, sealed); }
    };
    return std::visit(Visitor{bundle, sealed}, clause);
}

// What nested code must satisfy: a certificate-backed seal of the team that sealed the bundle
// holding it, so that an ad-hoc or foreign seal cannot pass as part of a team's app. A holder
// whose seal names no team passes no team check itself, and asks nothing more of its nested code.
std::optional<Requirement> sameTeam(const Seal& sealed) {
    if (sealed.chain.empty()) return std::nullopt;
    auto team = firstSubjectOU(sealed.chain.front().get());
    if (!team) return std::nullopt;
    return Requirement{{Requirement::AnchorAppleGeneric{}, Requirement::SubjectOU{0, std::move(*team)}}};
}

}  // namespace

StaticCode::StaticCode(fs::path path, std::shared_ptr<const WrittenDigests> written,
                       std::string writtenPrefix)
    : path_(std::move(path)),
      memo_(std::make_shared<detail::StaticCodeMemo>()),
      written_(std::move(written)),
      writtenPrefix_(std::move(writtenPrefix)) {}

std::optional<StaticCode> StaticCode::createWithPath(const fs::path& bundle,
                                                     std::shared_ptr<const WrittenDigests> written) {
    std::error_code error;
    if (!fs::is_directory(bundle, error)) return std::nullopt;
    return StaticCode(bundle, std::move(written), {});
}

void StaticCode::checkValidity(std::uint32_t flags, const Requirement* requirement) const {
    // Bundles here hold one architecture and no revocation service is consulted, so
    // checkAllArchitectures and enforceRevocationChecks ask for nothing beyond the checks below.
    const auto sealed = readVerifiedSeal(path_, *memo_);
    const auto resourceFlags = flags & (strictValidate | checkNestedCode);
    if (!(flags & doNotValidateResources) && !memo_->covers(sealed.codeResources, resourceFlags)) {
        if (flags & strictValidate) {
            const auto stray = seal::strayItems(path_);
            if (!stray.empty()) fail(CodeSigningError::resourceModified, stray.front());
        }
        validateResources(path_, sealed, flags & strictValidate, {written_.get(), writtenPrefix_});
        if (flags & checkNestedCode) {
            const auto nestedRequirement = sameTeam(sealed);
            for (const auto& nested : nestedBundles(path_)) {
                try {
                    const auto place =
                        writtenPrefix_ + nested.lexically_relative(path_).generic_string() + "/";
                    StaticCode(nested, written_, place)
                        .checkValidity(flags, nestedRequirement ? &*nestedRequirement : nullptr);
                } catch (const std::system_error& error) {
                    fail(CodeSigningError::nestedCodeInvalid,
                         nested.lexically_relative(path_).generic_string() + ": " + error.what());
                }
            }
        }
        memo_->record(sealed.codeResources, resourceFlags);
    }
    if (!requirement) return;
    for (const auto& clause : requirement->clauses)
        if (!satisfies(path_, sealed, clause)) fail(CodeSigningError::requirementUnsatisfied);
}

SigningInformation StaticCode::signingInformation(std::uint32_t flags) const {
    const auto manifest = parseManifest(readCodeResources(path_), *memo_);
    SigningInformation info;
    info.identifier = *manifest->at(seal::identifierKey).string();
    if (flags & requirementInformationFlag) info.entitlements = manifest->at(seal::entitlementsKey);
    if (!(flags & signingInformationFlag)) return info;
    const auto signature = readSealFile(seal::codeSignature(path_), maxSignatureBytes);
    if (signature.empty()) return info;
    auto input = ssl::memoryBio(signature);
    ssl::Cms cms(d2i_CMS_bio(input.get(), nullptr));
    if (!cms) fail(CodeSigningError::malformedSeal, "CodeSignature");
    ssl::Certificates certificates(CMS_get1_certs(cms.get()));
    // Unverified here, as the signer is only read: the signer's certificate is the one its
    // SignerInfo names among those the signature carries.
    auto* infos = CMS_get0_SignerInfos(cms.get());
    if (!certificates || sk_CMS_SignerInfo_num(infos) != 1)
        fail(CodeSigningError::malformedSeal, "CodeSignature");
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(infos, 0);
    for (int i = 0; i < sk_X509_num(certificates.get()); ++i) {
        X509* certificate = sk_X509_value(certificates.get(), i);
        if (CMS_SignerInfo_cert_cmp(signer, certificate) == 0) {
            info.teamIdentifier = firstSubjectOU(certificate);
            break;
        }
    }
    return info;
}

}  // namespace platform
