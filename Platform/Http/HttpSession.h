#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Url/Url.h"

namespace platform {

// An HTTPS-only client session that keeps nothing between requests: no cookies, no cache, TLS
// always verified. Redirects are never followed on their own; each one is put to the request's
// decision. Every call is a blocking transfer on the caller's thread; calls may run concurrently.
class HttpSession {
public:
    struct Settings {
        // Trust these PEM certificates instead of the system's store (tests' own CA).
        std::optional<std::filesystem::path> caFile;
        // libcurl connect-to entries "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT": tests send made-up
        // host names to loopback while TLS still checks the name in the URL.
        std::vector<std::string> connectTo;
    };

    struct Request {
        // The longest wait for the next piece of data (the first one included); also the connect limit.
        std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
        // The longest the whole request may take, redirects included, however steadily data
        // arrives: a server that never stops sending cannot hold the caller forever.
        std::chrono::milliseconds deadline = std::chrono::hours(4);
        // Asked for each redirect with its absolute target; false ends the request as refused, as
        // does a target that is not a URL. Without a decision no redirect is followed.
        std::function<bool(const Url& target)> redirect;
        // Bytes of the 200 body so far and the announced total (-1 when none was announced).
        std::function<void(std::int64_t received, std::int64_t expected)> progress;
        // Takes the body piece by piece instead of collecting it in the response.
        std::function<void(std::string_view piece)> sink;
        // A body longer than this ends the request as too large.
        std::int64_t maxBody = std::numeric_limits<std::int64_t>::max();
        std::stop_token stop;
    };

    struct Response {
        Url url;           // where the body came from, after the followed redirects
        std::string body;  // empty when the request had a sink
    };

    explicit HttpSession(Settings settings = {});

    // Applies to the transfers that start afterwards.
    void configure(Settings settings);

    // Bodies of other answers than 200 are read and dropped up to this size; a longer one ends the
    // request with its status all the same.
    static constexpr std::int64_t maxDroppedBody = 16 << 10;

    // The 200 response of the request, or throws HttpError. Exceptions thrown by the request's
    // callbacks end the transfer and are rethrown unchanged.
    Response get(const Url& url, const Request& request) const;
    Response get(const Url& url) const;

private:
    Settings settings() const;

    mutable std::mutex mutex_;
    Settings settings_;
};

}  // namespace platform
