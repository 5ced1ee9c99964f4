/*
 * Checks two static rules of SUHttpTransport without any network traffic: which redirect targets
 * are allowed for a requested URL, and how an HttpError is worded once urlError turns it into an
 * SUError.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Sparkle/SUHttpTransport.h"

namespace {

using platform::HttpError;
using platform::SUHttpTransport;
using platform::Url;

// A target passes with the same host or a subdomain of it, ignoring case and port. The match needs
// a dot boundary: cdn.updates.example.com passes, evilupdates.example.com does not. The parent
// domain, user info and other schemes are refused.
TEST(SUHttpTransport, RedirectsStayOnHttpsAndTheRequestedHost) {
    const auto requested = Url::parse("https://updates.example.com/feed.xml").value();
    const struct {
        const char* target;
        bool allowed;
    } cases[] = {
        {"https://updates.example.com/other.xml", true},
        {"https://cdn.updates.example.com/a.zip", true},
        {"https://UPDATES.example.com:8443/a.zip", true},
        {"http://updates.example.com/a.zip", false},
        {"https://example.com/a.zip", false},
        {"https://evilupdates.example.com/a.zip", false},
        {"https://updates.example.com.evil.org/a.zip", false},
        {"https://user@updates.example.com/a.zip", false},
        {"ftp://updates.example.com/a.zip", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(SUHttpTransport::allowsRedirect(requested, Url::parse(c.target).value()), c.allowed);
    }
}

// The sessions read "offline" and "internet" in a message as a missing network: only a missing
// network may say so.
TEST(SUHttpTransport, OnlyAMissingNetworkSpeaksOfBeingOffline) {
    using Kind = HttpError::Kind;
    // Listed by hand, so a new Kind is covered only once it is added here.
    for (const auto kind :
         {Kind::offline, Kind::timedOut, Kind::tls, Kind::unsupportedURL, Kind::redirectRefused, Kind::status,
          Kind::cancelled, Kind::tooLarge, Kind::failed}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The detail holds both words for every kind, so a message that copied it would fail for
        // all but offline.
        const auto error = SUHttpTransport::urlError(HttpError(kind, "Internet offline detail", 500));
        EXPECT_EQ(error.domain(), platform::SUError::urlDomain);
        auto message = error.message();
        // Lower-cased so that "Internet" or "Offline" is found too.
        std::transform(message.begin(), message.end(), message.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        const bool saysOffline =
            message.find("offline") != std::string::npos || message.find("internet") != std::string::npos;
        EXPECT_EQ(saysOffline, kind == Kind::offline);
    }
}

}  // namespace
