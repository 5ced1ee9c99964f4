#include "Platform/Url/Url.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using platform::Url;

Url url(const char* text) {
    auto parsed = Url::parse(text);
    if (!parsed) throw std::invalid_argument(text);
    return *parsed;
}

TEST(Url, RefusesWhatItCannotParse) {
    using namespace std::string_view_literals;
    EXPECT_EQ(Url::parse("https://example.com/\0https://elsewhere.example/"sv), std::nullopt);
    EXPECT_EQ(url("https://example.com/").resolved("a\0b"sv), std::nullopt);
    for (const char* text :
         {"", "relative/path", "/absolute/path", "example.com/catalog.json", "https://",
          "https://exa mple.com/", "https://example.com/a b", " https://example.com/",
          "https://example.com:99999/", "https://example.com:-1/", "https://example.com:port/"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Url::parse(text), std::nullopt);
    }
}

TEST(Url, LowerCasesSchemeAndHostOnly) {
    const Url u = url("HTTPS://Downloads.Example.COM/Apps/Notes.DMG?Build=IX");
    EXPECT_EQ(u.scheme(), "https");
    EXPECT_EQ(u.host(), "downloads.example.com");
    EXPECT_EQ(u.path(), "/Apps/Notes.DMG");
    EXPECT_EQ(u.query(), "Build=IX");
    EXPECT_EQ(u.absoluteString(), "https://downloads.example.com/Apps/Notes.DMG?Build=IX");
}

// An encoded "/" or ".." must stay inside its component, never become a separator or a step up.
TEST(Url, KeepsPercentEncodingRaw) {
    const Url u = url("https://example.com/shots/a%2Fb/%2E%2E/c%20d%zz?q=%41%26");
    EXPECT_EQ(u.path(), "/shots/a%2Fb/%2E%2E/c%20d%zz");
    EXPECT_EQ(u.pathComponents(), (std::vector<std::string>{"shots", "a%2Fb", "%2E%2E", "c%20d%zz"}));
    EXPECT_EQ(u.query(), "q=%41%26");
}

TEST(Url, DetectsUserAndPort) {
    const struct {
        const char* text;
        std::optional<std::string> user;
        std::optional<int> port;
        bool written;
    } cases[] = {
        {"https://example.com/", std::nullopt, std::nullopt, false},
        {"https://someone@example.com/", "someone", std::nullopt, false},
        {"https://someone:secret@example.com:8443/", "someone", 8443, true},
        {"https://example.com:443/", std::nullopt, std::nullopt, true},  // the scheme's default
        {"https://example.com:0443/", std::nullopt, std::nullopt, true},
        {"http://example.com:443/", std::nullopt, 443, true},
        {"https://example.com:/", std::nullopt, std::nullopt, false},  // an empty port is none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Url u = url(c.text);
        EXPECT_EQ(u.user(), c.user);
        EXPECT_EQ(u.port(), c.port);
        EXPECT_EQ(u.hasWrittenPort(), c.written);
        EXPECT_EQ(u.host(), "example.com");
    }
}

// Any user information counts, also empty, as a text that writes it is not a plain link.
TEST(Url, TellsWhetherUserInformationIsWritten) {
    const struct {
        const char* text;
        bool userInfo;
    } cases[] = {
        {"https://example.com/", false},        {"https://someone@example.com/", true},
        {"https://:secret@example.com/", true}, {"https://:@example.com/", true},
        {"https://@example.com/", true},        {"https://example.com/a@b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(url(c.text).hasUserInfo(), c.userInfo);
        EXPECT_EQ(url(c.text).host(), "example.com");
    }
}

TEST(Url, ResolvesReferencesAgainstABase) {
    const Url base = url("https://example.com/a/b/c?q=1");
    const struct {
        const char* reference;
        const char* expect;
    } cases[] = {
        {"g", "https://example.com/a/b/g"},
        {"./g/", "https://example.com/a/b/g/"},
        {"../g", "https://example.com/a/g"},
        {"../../../../g", "https://example.com/g"},
        {"/g?x=2", "https://example.com/g?x=2"},
        {"//Mirror.Example.com/g", "https://mirror.example.com/g"},
        {"http://other.example/", "http://other.example/"},
        {"g%2F..%2Fh", "https://example.com/a/b/g%2F..%2Fh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        const auto resolved = base.resolved(c.reference);
        ASSERT_TRUE(resolved);
        EXPECT_EQ(resolved->absoluteString(), c.expect);
    }
    EXPECT_EQ(base.resolved("https://example.com:99999/"), std::nullopt);
}

TEST(Url, AppendsAnEncodedPathComponent) {
    EXPECT_EQ(url("https://example.com").appendingPathComponent("catalog.json").absoluteString(),
              "https://example.com/catalog.json");
    EXPECT_EQ(url("https://example.com/shots/").appendingPathComponent("a b#1.png").absoluteString(),
              "https://example.com/shots/a%20b%231.png");
    EXPECT_EQ(url("https://example.com/shots?v=2").appendingPathComponent("x.png").absoluteString(),
              "https://example.com/shots/x.png?v=2");
}

// Everything a Url tells, to compare two parses part by part.
std::optional<std::string> parts(std::string_view text) {
    const auto u = Url::parse(text);
    if (!u) return std::nullopt;
    return u->absoluteString() + " | " + u->scheme() + " | " + u->host() + " | " + u->user().value_or("-") +
           " | " + std::to_string(u->hasUserInfo()) + " | " + std::to_string(u->port().value_or(-1)) + " | " +
           std::to_string(u->hasWrittenPort()) + " | " + u->path() + " | " + u->query().value_or("-");
}

// An https URL libcurl would keep as written is taken without it; the parts must be the ones
// libcurl gives. A scheme written in capitals always goes through libcurl, so each random text,
// plain or nearly so, is compared with its capitalised twin.
TEST(Url, PlainTextsPartAsLibcurlPartsThem) {
    using Pieces = std::vector<std::string>;
    const Pieces hostPlain = {"quellmark", "example", "cdn", ".", "-", "a1", "1", "0x7f"};
    const Pieces hostOdd = {"Q", "\xC3\xA9", "%41", ":", "443", "@", "_", " "};
    const Pieces pathPlain = {"/", "/", "a", "Z", "0", ".", "..", "-", "_", "~", "x.png"};
    const Pieces pathOdd = {"%2e", "?", "#", ":", "@", "!", " ", "\\", "+", "\xE2\x80\x8E"};
    std::mt19937 random(20261216);
    // Mostly plain pieces, so that many texts are plain and the others are nearly so.
    const auto piece = [&](const Pieces& plain, const Pieces& odd) {
        return random() % 8 == 0 ? odd[random() % odd.size()] : plain[random() % plain.size()];
    };
    for (int round = 0; round < 20000; ++round) {
        std::string rest;
        for (int i = static_cast<int>(random() % 4); i >= 0; --i) rest += piece(hostPlain, hostOdd);
        if (random() % 8 != 0) rest += ".quellmark.example";
        for (int i = static_cast<int>(random() % 8); i >= 0; --i) rest += piece(pathPlain, pathOdd);
        SCOPED_TRACE(rest);
        EXPECT_EQ(parts("https://" + rest), parts("HTTPS://" + rest));
    }
}

TEST(Url, EqualityAndHashFollowTheNormalisedText) {
    const Url a = url("HTTPS://Example.com:443/x/../apps");
    const Url b = url("https://example.com/apps");
    const Url c = url("https://example.com/Apps");
    EXPECT_EQ(a, b);
    EXPECT_NE(b, c);
    const std::unordered_set<Url> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
}

}  // namespace
