/*
 * Performs a blocking HTTPS GET as a series of hops, one for each URL, on the caller's thread.
 * get() copies the settings under the lock, then for each hop resets the easy handle, sets its
 * options and lets runHop() drive it, while onHeader() and onBody() report into a Hop. The
 * callbacks leave their reason for stopping in that Hop, and get() reads it before it looks at
 * libcurl's result. An accepted redirect starts the next hop under the same deadline. The mutex
 * guards only the settings, so transfers do not wait for each other.
 */
#include "Platform/Http/HttpSession.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "Platform/Http/HttpError.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Foundation's URL loading gives up after this many redirects of one request.
constexpr int maxRedirects = 16;
// The longest sleep between two checks of the time limits, so a timeout may be noticed about this
// much late.
constexpr int pollMillis = 100;

// When the start fails, the exception leaves the once flag unset, and the next session tries
// again.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw HttpError(HttpError::Kind::failed, "libcurl could not start");
    });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// State of one hop of a request, shared with libcurl's callbacks.
struct Hop {
    Hop(const HttpSession::Request& r, CURL* e) : request(r), easy(e) {}

    const HttpSession::Request& request;
    CURL* easy;
    std::string body;
    std::int64_t received = 0;
    // Counts from the creation of the hop, so the idle limit also covers connecting and the wait
    // for the first header.
    Clock::time_point lastActivity = Clock::now();
    std::int64_t dropped = 0;
    bool tooLarge = false;
    std::exception_ptr callbackError;

    long status() const {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }
};

// Headers count as activity too. Returning anything but the full length would make libcurl abort
// the transfer.
size_t onHeader(char*, size_t size, size_t count, void* user) {
    static_cast<Hop*>(user)->lastActivity = Clock::now();
    return size * count;
}

// Returning 0 for a piece that is not empty makes libcurl end the transfer with a write error; the
// Hop then holds the real reason.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& hop = *static_cast<Hop*>(user);
    const size_t length = size * count;
    hop.lastActivity = Clock::now();
    // Only a 200 body is the caller's; redirect and error bodies are read and dropped, and
    // ended once they pass what any such page needs (the status stays the answer).
    if (hop.status() != 200) {
        hop.dropped += static_cast<std::int64_t>(length);
        return hop.dropped > HttpSession::maxDroppedBody ? 0 : length;
    }
    hop.received += static_cast<std::int64_t>(length);
    // Checked before the piece is handed on, so the sink never gets bytes past the cap: with
    // maxBody 10 and two pieces of 6, the first is delivered and the second, making 12, is not.
    if (hop.received > hop.request.maxBody) {
        hop.tooLarge = true;
        return 0;
    }
    try {
        if (hop.request.sink) {
            hop.request.sink(std::string_view(data, length));
        } else {
            hop.body.append(data, length);
        }
        if (hop.request.progress) {
            curl_off_t expected = -1;
            curl_easy_getinfo(hop.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            hop.request.progress(hop.received, expected);
        }
    } catch (...) {
        // An exception must not unwind through libcurl's C code, so it is kept here for get() to
        // rethrow.
        hop.callbackError = std::current_exception();
        return 0;
    }
    return length;
}

// Stops asked for by onBody() do not get this far, since get() checks the Hop first.
HttpError::Kind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
            return HttpError::Kind::offline;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Kind::timedOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return HttpError::Kind::tls;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpError::Kind::unsupportedURL;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::Kind::tooLarge;
        default:
            return HttpError::Kind::failed;
    }
}

void setOptions(CURL* easy, const HttpSession::Settings& settings, const HttpSession::Request& request,
                const std::string& url, curl_slist* connectTo, Hop& hop) {
    // libcurl copies string options, so the URL may be a temporary of the caller.
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Redirects come back to get() as ordinary responses, which lets the request decide on each.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its timeouts, which would not suit a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.idleTimeout.count()));
    if (request.maxBody != std::numeric_limits<std::int64_t>::max())
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBody));
    if (settings.caFile) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile->c_str());
    // Unlike strings, the list is not copied and must outlive the transfer.
    if (connectTo) curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &hop);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &hop);
}

// Runs one hop to its end, watching the stop token, the idle limit between pieces of data and
// the request's deadline.
CURLcode runHop(CURLM* multi, CURL* easy, Hop& hop, const HttpSession::Request& request,
                Clock::time_point deadline) {
    curl_multi_add_handle(multi, easy);
    // Cuts the poll below short when another thread requests a stop; curl_multi_wakeup may be
    // called from any thread. The destructor of the callback waits for a call in progress, so the
    // multi handle is not used after this function ends.
    std::stop_callback wake(request.stop, [multi] { curl_multi_wakeup(multi); });
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            curl_multi_remove_handle(multi, easy);
            throw HttpError(HttpError::Kind::failed, "transfer could not run");
        }
        // Tested before the stop token and the limits, so a transfer that has just finished keeps
        // its result.
        if (running == 0) break;
        if (request.stop.stop_requested()) {
            curl_multi_remove_handle(multi, easy);
            throw HttpError(HttpError::Kind::cancelled, {});
        }
        if (Clock::now() - hop.lastActivity > request.idleTimeout || Clock::now() > deadline) {
            curl_multi_remove_handle(multi, easy);
            throw HttpError(HttpError::Kind::timedOut, {});
        }
        curl_multi_poll(multi, nullptr, 0, pollMillis, nullptr);
    }
    CURLcode result = CURLE_OK;
    int left = 0;
    // The result comes only through this queue, and must be read before the handle is removed, as
    // a message does not survive that.
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
    }
    curl_multi_remove_handle(multi, easy);
    return result;
}

}  // namespace

HttpSession::HttpSession(Settings settings) : settings_(std::move(settings)) {
    initCurlOnce();
}

void HttpSession::configure(Settings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
}

HttpSession::Settings HttpSession::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

HttpSession::Response HttpSession::get(const Url& url) const {
    return get(url, Request{});
}

HttpSession::Response HttpSession::get(const Url& start, const Request& request) const {
    if (request.stop.stop_requested()) throw HttpError(HttpError::Kind::cancelled, {});
    // One copy serves all hops, so a configure() in the meantime does not change a running
    // request.
    const Settings current = settings();
    std::unique_ptr<curl_slist, ListDeleter> connectTo;
    for (const auto& entry : current.connectTo) {
        curl_slist* grown = curl_slist_append(connectTo.get(), entry.c_str());
        if (!grown) throw std::bad_alloc();
        // Append returns the head of the list, the same pointer when the list was not empty, so
        // the old owner must let go before reset(), which would otherwise free the list just
        // grown. On failure the old list is still owned and is freed.
        connectTo.release();
        connectTo.reset(grown);
    }
    // Declared in this order so that the easy handle is cleaned up before the multi handle, and
    // the connect-to list last. Sharing the multi handle lets later hops reuse a connection.
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!multi || !easy) throw HttpError(HttpError::Kind::failed, "libcurl could not make a transfer");

    const auto deadline = Clock::now() + request.deadline;
    Url url = start;
    for (int redirects = 0;; ++redirects) {
        // A fresh Hop for each URL starts the byte counts and the idle clock again; only the
        // deadline carries over.
        Hop hop(request, easy.get());
        curl_easy_reset(easy.get());
        setOptions(easy.get(), current, request, url.absoluteString(), connectTo.get(), hop);
        const CURLcode result = runHop(multi.get(), easy.get(), hop, request, deadline);
        // The order matters: a stop by a callback also shows as a libcurl error, so the exact
        // reasons are looked at before the result code.
        if (hop.callbackError) std::rethrow_exception(hop.callbackError);
        if (hop.tooLarge) throw HttpError(HttpError::Kind::tooLarge, url.absoluteString());
        const long status = hop.status();
        // The limit is 16384 bytes, so a 404 page of 20000 ends here with status 404. A redirect
        // with such a body ends here too and is not followed.
        if (hop.dropped > maxDroppedBody)
            throw HttpError(HttpError::Kind::status, "status " + std::to_string(status), status);
        if (result != CURLE_OK) throw HttpError(kindOf(result), curl_easy_strerror(result));

        char* location = nullptr;
        // The target is already made absolute by libcurl. The string belongs to the easy handle,
        // so it is parsed before the next reset. A 3xx answer without a target, such as 304, falls
        // through to the status check.
        curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &location);
        if (status >= 300 && status < 400 && location) {
            auto target = Url::parse(location);
            if (!target || !request.redirect || !request.redirect(*target))
                throw HttpError(HttpError::Kind::redirectRefused, location, status);
            // The count starts at 0, so fifteen redirects are followed and the sixteenth throws,
            // after the request has been asked about it.
            if (redirects + 1 >= maxRedirects)
                throw HttpError(HttpError::Kind::failed, "too many redirects", status);
            url = std::move(*target);
            continue;
        }
        if (status != 200)
            throw HttpError(HttpError::Kind::status, "status " + std::to_string(status), status);
        return {std::move(url), std::move(hop.body)};
    }
}

}  // namespace platform
