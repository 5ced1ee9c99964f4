#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "Platform/Http/HttpSession.h"
#include "Platform/Url/Url.h"
#include "tests/support/TempDir.h"

namespace support {

// The maker's site for network tests: an HTTPS server inside the test process on 127.0.0.1, with
// a certificate from a CA made for this run. Made-up host names (the site domain, a subdomain, a
// foreign host and a look-alike that only ends with the domain's text) reach it through the
// session settings that `settings()` gives; URLs carry no port, as real site URLs do.
class TestSite {
public:
    TestSite();
    // Keeps its files (the CA's certificate) in a fresh folder under `folder`.
    explicit TestSite(const std::filesystem::path& folder);
    ~TestSite();
    TestSite(const TestSite&) = delete;
    TestSite& operator=(const TestSite&) = delete;

    static std::string siteHost();       // the site domain itself
    static std::string subHost();        // a subdomain of it
    static std::string foreignHost();    // another maker's host
    static std::string lookalikeHost();  // ends with the domain's text, without the dot

    // "https://<host><path>" for a path that begins with "/".
    static platform::Url url(std::string_view path, std::string_view host = siteHost());
    // Trusts the run's CA and maps every host above to this server.
    platform::HttpSession::Settings settings() const;

    // Routes answer GET on every host; ranges are answered for served files.
    void serve(const std::string& path, std::string body);
    void redirect(const std::string& path, std::string location, int status = 302);
    void status(const std::string& path, int code);
    // Sends `body` in `pieces` parts with `pause` before each one.
    void slow(const std::string& path, std::string body, int pieces, std::chrono::milliseconds pause);
    // Announces the whole length of `body`, then closes the connection after `sent` bytes.
    void truncated(const std::string& path, std::string body, std::size_t sent);
    void route(const std::string& path, httplib::Server::Handler handler);

    // How many requests reached `path`.
    int hits(const std::string& path) const;

private:
    struct Pki;

    void dispatch(const httplib::Request& request, httplib::Response& response);
    bool sleepUnlessStopping(std::chrono::milliseconds pause) const;

    TempDir dir_;
    std::unique_ptr<Pki> pki_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, httplib::Server::Handler> routes_;
    std::map<std::string, int> hits_;
};

}  // namespace support
