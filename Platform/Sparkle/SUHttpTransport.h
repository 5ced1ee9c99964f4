#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

#include "Platform/Http/HttpError.h"
#include "Platform/Http/HttpSession.h"
#include "Platform/Sparkle/SPUUpdater.h"
#include "Platform/Sparkle/SUError.h"
#include "Platform/Url/Url.h"

namespace platform {

// The updater's feed and download transfers over the HTTPS session. A redirect is followed only to
// HTTPS on the host first asked or one of its subdomains; any failure becomes an error of the
// URL-loading domain, so the updater reports it as a download error with that error underneath.
class SUHttpTransport {
public:
    explicit SUHttpTransport(std::shared_ptr<const HttpSession> session,
                             std::chrono::milliseconds idleTimeout = std::chrono::seconds(30));

    // Sets the environment's fetch and download to this transport.
    void install(SPUUpdater::Env& env) const;

    std::string fetch(const Url& url, std::uint64_t maxBody, std::stop_token stop) const;
    void download(const Url& url, std::uint64_t maxBody, const SPUUpdater::Env::Sink& sink,
                  std::stop_token stop) const;

    static bool allowsRedirect(const Url& requested, const Url& target);
    static SUError urlError(const HttpError& error);

private:
    HttpSession::Request request(const Url& url, std::uint64_t maxBody, std::stop_token stop) const;

    std::shared_ptr<const HttpSession> session_;
    std::chrono::milliseconds idleTimeout_;
};

}  // namespace platform
