/*
 * Connects the updater's two transfer functions to the HTTP session. A feed is returned as one
 * string, while a download is handed on piece by piece to the updater's sink. Both build their
 * request in the same helper, which sets the idle timeout, the size limit, the stop token and the
 * redirect rule. Both also turn the session's HttpError into an SUError before it leaves.
 */
#include "Platform/Sparkle/SUHttpTransport.h"

#include <limits>

namespace platform {

SUHttpTransport::SUHttpTransport(std::shared_ptr<const HttpSession> session,
                                 std::chrono::milliseconds idleTimeout)
    : session_(std::move(session)), idleTimeout_(idleTimeout) {}

void SUHttpTransport::install(SPUUpdater::Env& env) const {
    // The environment's functions share a copy of this transport, so they stay usable after the
    // original is gone.
    const auto self = std::make_shared<const SUHttpTransport>(*this);
    env.fetch = [self](const Url& url, std::uint64_t maxBody, std::stop_token stop) {
        return self->fetch(url, maxBody, std::move(stop));
    };
    env.download = [self](const Url& url, std::uint64_t maxBody, const SPUUpdater::Env::Sink& sink,
                          std::stop_token stop) { self->download(url, maxBody, sink, std::move(stop)); };
}

// The test runs one way, from the requested host down to its subdomains. From host.test a redirect
// to dl.host.test passes, as the character before the match is a dot; myhost.test ends the same
// way but has a "y" there and is refused. A target that carries a user name is refused even on the
// same host.
bool SUHttpTransport::allowsRedirect(const Url& requested, const Url& target) {
    if (target.scheme() != "https" || target.user()) return false;
    const auto& host = requested.host();
    const auto& to = target.host();
    return to == host ||
           (to.size() > host.size() && to.ends_with(host) && to[to.size() - host.size() - 1] == '.');
}

SUError SUHttpTransport::urlError(const HttpError& error) {
    using Kind = HttpError::Kind;
    switch (error.kind()) {
        case Kind::offline:
            return SUError::url(SUError::notConnectedToInternet,
                                "The Internet connection appears to be offline.");
        case Kind::timedOut:
            return SUError::url(SUError::timedOut, "The request timed out.");
        case Kind::tls:
            return SUError::url(SUError::secureConnectionFailed,
                                "A secure connection to the server cannot be made.");
        case Kind::unsupportedURL:
            return SUError::url(SUError::secureConnectionRequired,
                                "The address does not use a secure connection.");
        case Kind::redirectRefused:
            return SUError::url(SUError::badServerResponse,
                                "The server redirected to an address that is not allowed.");
        // Bad statuses share their code with refused redirects and unusable answers, so the status
        // number survives only in the message.
        case Kind::status:
            return SUError::url(SUError::badServerResponse,
                                "The server answered with status " + std::to_string(error.status()) + ".");
        case Kind::cancelled:
            return SUError::url(SUError::cancelled, "The transfer was cancelled.");
        case Kind::tooLarge:
            return SUError::url(SUError::dataLengthExceedsMaximum, "The resource is larger than allowed.");
        case Kind::failed:
            break;
    }
    return SUError::url(SUError::badServerResponse, "The server's answer could not be used.");
}

HttpSession::Request SUHttpTransport::request(const Url& url, std::uint64_t maxBody,
                                              std::stop_token stop) const {
    HttpSession::Request request;
    request.idleTimeout = idleTimeout_;
    // The address is captured by value and stays the one first asked for, so a chain of redirects
    // cannot move the permitted host along step by step.
    request.redirect = [url](const Url& target) { return allowsRedirect(url, target); };
    // The limit is capped before the cast to a signed type; the largest unsigned value would
    // otherwise turn into -1.
    request.maxBody = static_cast<std::int64_t>(std::min<std::uint64_t>(
        maxBody, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
    request.stop = std::move(stop);
    return request;
}

std::string SUHttpTransport::fetch(const Url& url, std::uint64_t maxBody, std::stop_token stop) const {
    auto request = this->request(url, maxBody, std::move(stop));
    // A feed is small: its whole fetch may take minutes, not the hours a download may need.
    request.deadline = std::chrono::minutes(2);
    try {
        return session_->get(url, request).body;
    } catch (const HttpError& error) {
        // Only HttpError is translated; an exception of another type passes through unchanged.
        throw urlError(error);
    }
}

void SUHttpTransport::download(const Url& url, std::uint64_t maxBody, const SPUUpdater::Env::Sink& sink,
                               std::stop_token stop) const {
    auto request = this->request(url, maxBody, std::move(stop));
    // The session reports the announced length just after each piece; the piece waits for it.
    std::string pending;
    // The piece is copied, so it does not depend on the session's buffer afterwards. Assigning
    // replaces the content, so each piece must be reported before the next arrives.
    request.sink = [&pending](std::string_view piece) { pending.assign(piece); };
    // These functions hold references to locals and to the caller's sink, so they must not be
    // called once this method has returned.
    request.progress = [&pending, &sink](std::int64_t, std::int64_t expected) {
        // A negative expected length means it is unknown and reaches the sink as none.
        sink(expected >= 0 ? std::optional(static_cast<std::uint64_t>(expected)) : std::nullopt, pending);
        // Emptied so that a further report without new data cannot deliver the same bytes twice.
        pending.clear();
    };
    try {
        // The returned response is not used, because the bytes have already gone to the sink.
        session_->get(url, request);
    } catch (const HttpError& error) {
        throw urlError(error);
    }
}

}  // namespace platform
