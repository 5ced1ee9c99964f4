#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace platform {

// An error of the update framework: a domain, a code, a message for people and the error that
// caused it, when there is one. Transport failures carry a URL-loading error underneath, so the
// sessions can tell a missing network from a refused update.
class SUError : public std::exception {
public:
    static constexpr const char* sparkleDomain = "SUSparkleErrorDomain";
    static constexpr const char* urlDomain = "NSURLErrorDomain";

    // The framework's codes.
    enum Code : std::int64_t {
        noPublicKey = 1,
        insecureFeedURL = 3,
        invalidFeedURL = 4,
        invalidUpdater = 5,
        invalidHostBundleIdentifier = 6,
        appcastParse = 1000,
        noUpdate = 1001,
        appcast = 1002,
        download = 2001,
        unarchiving = 3000,
        signature = 3001,
        validation = 3002,
        fileCopyFailure = 4000,
        installation = 4005,
        downgrade = 4006,
        installationCanceled = 4007,
    };

    // Codes of the URL-loading domain that the transport reports.
    enum UrlCode : std::int64_t {
        cancelled = -999,
        timedOut = -1001,
        badServerResponse = -1011,
        notConnectedToInternet = -1009,
        secureConnectionRequired = -1022,
        dataLengthExceedsMaximum = -1103,
        secureConnectionFailed = -1200,
    };

    SUError(std::string domain, std::int64_t code, std::string message,
            std::shared_ptr<const SUError> underlying = nullptr);

    static SUError sparkle(std::int64_t code, std::string message,
                           std::shared_ptr<const SUError> underlying = nullptr) {
        return {sparkleDomain, code, std::move(message), std::move(underlying)};
    }
    static SUError url(std::int64_t code, std::string message) {
        return {urlDomain, code, std::move(message)};
    }

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const std::string& message() const { return message_; }  // the localized description
    const std::shared_ptr<const SUError>& underlying() const { return underlying_; }
    const char* what() const noexcept override { return message_.c_str(); }

    friend bool operator==(const SUError& a, const SUError& b);

private:
    std::string domain_;
    std::int64_t code_;
    std::string message_;
    std::shared_ptr<const SUError> underlying_;
};

}  // namespace platform
