#pragma once
#include <exception>
#include <string>

namespace platform {

// Why a transfer of HttpSession ended without a 200 response. Callers map the kind onto their own
// failures (a missing connection against a refusal by the server, a cancellation).
class HttpError : public std::exception {
public:
    enum class Kind {
        offline,          // no route, name not found, connection refused or lost mid-body
        timedOut,         // nothing arrived within the idle limit, or the connect limit ran out
        tls,              // the handshake or the certificate check failed
        unsupportedURL,   // not an https URL; nothing was sent
        redirectRefused,  // the redirect decision said no; `status` is the redirect's code
        status,           // the final response had a status other than 200
        cancelled,        // the stop token was requested
        tooLarge,         // the body went past the caller's cap
        failed,           // any other transfer error (bad response, too many redirects, …)
    };

    HttpError(Kind kind, std::string detail, long status = 0);

    Kind kind() const { return kind_; }
    long status() const { return status_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    Kind kind_;
    long status_;
    std::string text_;
};

}  // namespace platform
