/*
 * Runs an HTTPS server on a thread of its own and answers from a table of routes that tests fill
 * in while it runs. The constructor makes a CA and a server certificate, writes the CA to a file,
 * binds a free port and returns once the server is running; settings() then gives a client that
 * file and port. Each GET goes through dispatch, which counts it and calls the handler stored for
 * its path. The mutex guards the routes and counts shared by test and server threads, and the
 * atomic stopping_ lets paced replies end early when the site is destroyed.
 */
#include "tests/support/TestSite.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "BuildSettings.h"

namespace support {

namespace {

struct X509Deleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Cert = std::unique_ptr<X509, X509Deleter>;
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test site certificate: ") + what);
}

// `issuer` is the certificate itself for a self-signed one. Key identifiers are worked out from
// the two certificates in the context, so the subject's public key must be set before this is
// called.
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Leaves the issuer name, the extensions and the signature to the caller, who must add them in
// that order, since signing fixes the content. The certificate is valid from an hour ago for seven
// days.
Cert makeCert(EVP_PKEY* key, const std::string& commonName, long serial) {
    Cert cert(X509_new());
    check(cert != nullptr, "new");
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

void writePem(const std::filesystem::path& file, X509* cert) {
    FILE* out = std::fopen(file.c_str(), "w");
    check(out != nullptr, "write CA file");
    const bool ok = PEM_write_X509(out, cert) == 1;
    // Closed before the result is checked, so a failed write does not leave the file open when
    // check throws.
    std::fclose(out);
    check(ok, "write CA file");
}

}  // namespace

// The header only declares this type, so the destructor must stay in this file, where unique_ptr
// can see the whole type it deletes.
struct TestSite::Pki {
    Key caKey;
    Cert ca;
    Key key;
    Cert cert;
    std::filesystem::path caFile;
};

std::string TestSite::siteHost() {
    return build::siteDomain;
}
std::string TestSite::subHost() {
    return std::string("cdn.") + build::siteDomain;
}
std::string TestSite::foreignHost() {
    return "elsewhere.test";
}
// With a site domain of maker.test this gives notmaker.test, which a suffix test that forgets the
// dot would take for a subdomain.
std::string TestSite::lookalikeHost() {
    return std::string("not") + build::siteDomain;
}

platform::Url TestSite::url(std::string_view path, std::string_view host) {
    const auto url = platform::Url::parse("https://" + std::string(host) + std::string(path));
    if (!url) throw std::invalid_argument("not a test site path: " + std::string(path));
    return *url;
}

TestSite::TestSite() : TestSite(std::filesystem::temp_directory_path()) {}

TestSite::TestSite(const std::filesystem::path& folder) : dir_(folder), pki_(std::make_unique<Pki>()) {
    pki_->caKey.reset(EVP_EC_gen("P-256"));
    pki_->key.reset(EVP_EC_gen("P-256"));
    check(pki_->caKey && pki_->key, "key");

    pki_->ca = makeCert(pki_->caKey.get(), "Porvalis Test CA", 1);
    X509_set_issuer_name(pki_->ca.get(), X509_get_subject_name(pki_->ca.get()));
    addExtension(pki_->ca.get(), pki_->ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(pki_->ca.get(), pki_->ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // The hash of the CA's key. The leaf's authority key identifier below is copied from it, so
    // the CA must be finished first.
    addExtension(pki_->ca.get(), pki_->ca.get(), NID_subject_key_identifier, "hash");
    check(X509_sign(pki_->ca.get(), pki_->caKey.get(), EVP_sha256()) > 0, "sign CA");

    pki_->cert = makeCert(pki_->key.get(), siteHost(), 2);
    X509_set_issuer_name(pki_->cert.get(), X509_get_subject_name(pki_->ca.get()));
    addExtension(pki_->cert.get(), pki_->ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(pki_->cert.get(), pki_->ca.get(), NID_ext_key_usage, "serverAuth");
    addExtension(pki_->cert.get(), pki_->ca.get(), NID_authority_key_identifier, "keyid");
    // The certificate covers the foreign and look-alike hosts too, so when a client refuses one of
    // them, a name mismatch in TLS is not the cause.
    addExtension(
        pki_->cert.get(), pki_->ca.get(), NID_subject_alt_name,
        "DNS:" + siteHost() + ",DNS:" + subHost() + ",DNS:" + foreignHost() + ",DNS:" + lookalikeHost());
    check(X509_sign(pki_->cert.get(), pki_->caKey.get(), EVP_sha256()) > 0, "sign leaf");

    pki_->caFile = dir_.path() / "ca.pem";
    writePem(pki_->caFile, pki_->ca.get());

    server_ = std::make_unique<httplib::SSLServer>(pki_->cert.get(), pki_->key.get());
    check(server_->is_valid(), "server");
    // One pattern catches every path, and the real lookup happens in dispatch. This lets tests add
    // or replace routes after the server has started.
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    check(port_ > 0, "bind");
    // Started after the last check, because an exception with a running thread would end the
    // process. The port is bound by now, and the wait below makes sure the server is running
    // before a destructor can call stop().
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestSite::~TestSite() {
    // Set first, so a slow reply gives up at its next look, about 5 ms later, and does not hold up
    // the join. The join must end before the members go, as handlers use the routes, the counts
    // and the mutex.
    stopping_ = true;
    server_->stop();
    thread_.join();
}

platform::HttpSession::Settings TestSite::settings() const {
    platform::HttpSession::Settings settings;
    settings.caFile = pki_->caFile;
    for (const auto& host : {siteHost(), subHost(), foreignHost(), lookalikeHost()}) {
        settings.connectTo.push_back(host + ":443:127.0.0.1:" + std::to_string(port_));
        // Port 80 is mapped as well, so a plain http URL for these hosts also ends up here and not
        // on the network.
        settings.connectTo.push_back(host + ":80:127.0.0.1:" + std::to_string(port_));
    }
    return settings;
}

void TestSite::route(const std::string& path, httplib::Server::Handler handler) {
    std::lock_guard lock(mutex_);
    // A second route for the same path replaces the first; the hit count goes on.
    routes_[path] = std::move(handler);
}

void TestSite::serve(const std::string& path, std::string body) {
    route(path, [body = std::move(body)](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/octet-stream");
    });
}

void TestSite::redirect(const std::string& path, std::string location, int status) {
    route(path,
          [location = std::move(location), status](const httplib::Request&, httplib::Response& response) {
              response.set_redirect(location, status);
          });
}

void TestSite::status(const std::string& path, int code) {
    route(path, [code](const httplib::Request&, httplib::Response& response) {
        response.status = code;
        response.set_content("status " + std::to_string(code), "text/plain");
    });
}

void TestSite::slow(const std::string& path, std::string body, int pieces, std::chrono::milliseconds pause) {
    route(path, [this, body = std::move(body), pieces, pause](const httplib::Request&,
                                                              httplib::Response& response) {
        // Rounded up so the parts cover the whole body: 10 bytes in 4 pieces give a step of 3 and
        // writes of 3, 3, 3 and 1. `pieces` must be at least 1, as it is the divisor.
        const std::size_t step =
            (body.size() + static_cast<std::size_t>(pieces) - 1) / static_cast<std::size_t>(pieces);
        // The server calls the provider after this handler has returned, so the inner lambda keeps
        // its own copy of the body.
        response.set_content_provider(
            body.size(), "application/octet-stream",
            [this, body, step, pause](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (!sleepUnlessStopping(pause)) return false;
                const std::size_t length = std::min(step, body.size() - offset);
                return sink.write(body.data() + offset, length);
            });
    });
}

void TestSite::truncated(const std::string& path, std::string body, std::size_t sent) {
    route(path, [body = std::move(body), sent](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(body.size(), "application/octet-stream",
                                      [body, sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          // With a body of 100 and `sent` 40, the first call
                                          // writes bytes 0 to 39 and the second, at offset 40,
                                          // returns false, which drops the connection 60 bytes
                                          // short of the announced length. `sent` must not exceed
                                          // the body's size, since that many bytes are read from
                                          // it.
                                          if (offset >= sent) return false;
                                          return sink.write(body.data() + offset, sent - offset);
                                      });
    });
}

int TestSite::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = hits_.find(path);
    // A path that was not requested counts as 0; looking it up adds no entry.
    return found == hits_.end() ? 0 : found->second;
}

void TestSite::dispatch(const httplib::Request& request, httplib::Response& response) {
    httplib::Server::Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Counted before the lookup, so requests that end in 404 show up in hits() too.
        ++hits_[request.path];
        const auto found = routes_.find(request.path);
        // The handler is copied and then run outside the lock. A long handler thus blocks neither
        // other requests nor route() and hits(), and replacing its route meanwhile does not
        // destroy the copy in use.
        if (found != routes_.end()) handler = found->second;
    }
    if (!handler) {
        response.status = 404;
        return;
    }
    handler(request, response);
}

bool TestSite::sleepUnlessStopping(std::chrono::milliseconds pause) const {
    const auto until = std::chrono::steady_clock::now() + pause;
    // Sleeps in steps of 5 ms so that a long pause still notices stopping_ soon. False means the
    // caller should abandon its reply.
    while (std::chrono::steady_clock::now() < until) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_;
}

}  // namespace support
