/*
 * Builds the whole error text once, in the constructor, so that what() only hands out a pointer to
 * it.
 */
#include "Platform/Http/HttpError.h"

namespace platform {

namespace {

const char* describe(HttpError::Kind kind) {
    switch (kind) {
        case HttpError::Kind::offline:
            return "not connected";
        case HttpError::Kind::timedOut:
            return "timed out";
        case HttpError::Kind::tls:
            return "secure connection failed";
        case HttpError::Kind::unsupportedURL:
            return "unsupported URL";
        case HttpError::Kind::redirectRefused:
            return "redirect refused";
        case HttpError::Kind::status:
            return "bad server response";
        case HttpError::Kind::cancelled:
            return "cancelled";
        case HttpError::Kind::tooLarge:
            return "response too large";
        case HttpError::Kind::failed:
            return "transfer failed";
    }
    // Reached only by a value outside the enumerators. As the switch has no default, a compiler
    // can warn when a new kind is left out.
    return "transfer failed";
}

}  // namespace

HttpError::HttpError(Kind kind, std::string detail, long status)
    : kind_(kind), status_(status), text_(describe(kind)) {
    // A status of 404 shows in the text only if the caller puts it in the detail.
    if (!detail.empty()) text_ += ": " + detail;
}

}  // namespace platform
