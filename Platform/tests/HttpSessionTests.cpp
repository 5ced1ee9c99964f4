#include "Platform/Http/HttpSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "Platform/Http/HttpError.h"
#include "tests/support/TestSite.h"

using platform::HttpError;
using platform::HttpSession;
using support::TestSite;
using namespace std::chrono_literals;

namespace {

class HttpSessionTest : public testing::Test {
protected:
    HttpSessionTest() : session(site.settings()) {}

    HttpSession::Request request(const std::string& path, const std::string& host = TestSite::siteHost()) {
        HttpSession::Request r;
        r.url = TestSite::url(path, host);
        return r;
    }

    std::optional<HttpError::Kind> failure(const HttpSession::Request& r, long* status = nullptr) {
        try {
            session.get(r);
        } catch (const HttpError& error) {
            if (status) *status = error.status();
            return error.kind();
        }
        return std::nullopt;
    }

    TestSite site;
    HttpSession session;
};

TEST_F(HttpSessionTest, ServesTheBodyWithProgress) {
    const std::string body(100000, 'x');
    site.serve("/app.zip", body);
    std::int64_t lastReceived = 0, lastExpected = 0;
    auto r = request("/app.zip", TestSite::subHost());
    r.progress = [&](std::int64_t received, std::int64_t expected) {
        EXPECT_GT(received, lastReceived);
        lastReceived = received;
        lastExpected = expected;
    };
    const auto response = session.get(r);
    EXPECT_EQ(response.body, body);
    EXPECT_EQ(lastReceived, 100000);
    EXPECT_EQ(lastExpected, 100000);
}

TEST_F(HttpSessionTest, SinkTakesTheBody) {
    site.serve("/a", "abcdef");
    std::string collected;
    auto r = request("/a");
    r.sink = [&](std::string_view piece) { collected += piece; };
    EXPECT_EQ(session.get(r).body, "");
    EXPECT_EQ(collected, "abcdef");
}

TEST_F(HttpSessionTest, EachRedirectIsPutToTheDecision) {
    site.redirect("/start", TestSite::url("/middle", TestSite::subHost()));
    site.redirect("/middle", TestSite::url("/end"), 301);
    site.serve("/end", "done");
    std::vector<std::string> asked;
    auto r = request("/start");
    r.redirect = [&](const std::string& target) {
        asked.push_back(target);
        return true;
    };
    const auto response = session.get(r);
    EXPECT_EQ(response.body, "done");
    EXPECT_EQ(response.url, TestSite::url("/end"));
    EXPECT_EQ(asked, (std::vector<std::string>{TestSite::url("/middle", TestSite::subHost()),
                                               TestSite::url("/end")}));
}

TEST_F(HttpSessionTest, RefusedOrUndecidedRedirectsAreNotFollowed) {
    site.redirect("/start", TestSite::url("/end", TestSite::foreignHost()), 307);
    site.serve("/end", "done");
    for (const bool decide : {false, true}) {
        SCOPED_TRACE(decide ? "refused" : "no decision");
        auto r = request("/start");
        if (decide) r.redirect = [](const std::string&) { return false; };
        long status = 0;
        EXPECT_EQ(failure(r, &status), HttpError::Kind::redirectRefused);
        EXPECT_EQ(status, 307);
    }
    EXPECT_EQ(site.hits("/end"), 0);
}

TEST_F(HttpSessionTest, TransferFailuresAreTyped) {
    site.status("/missing", 404);
    site.status("/unchanged", 304);
    site.truncated("/cut", std::string(50000, 'c'), 1000);
    site.serve("/big", std::string(5000, 'b'));
    site.slow("/big-unannounced", std::string(5000, 'b'), 5, 1ms);

    auto tooSmall = [&](const std::string& path) {
        auto r = request(path);
        r.maxBody = 4096;
        return r;
    };
    HttpSession::Request plain = request("/big");
    plain.url = "http://" + TestSite::siteHost() + "/big";

    const struct {
        const char* name;
        HttpSession::Request request;
        HttpError::Kind expect;
    } cases[] = {
        {"404", request("/missing"), HttpError::Kind::status},
        {"304", request("/unchanged"), HttpError::Kind::status},
        {"connection closed mid-body", request("/cut"), HttpError::Kind::offline},
        {"announced body over the cap", tooSmall("/big"), HttpError::Kind::tooLarge},
        {"streamed body over the cap", tooSmall("/big-unannounced"), HttpError::Kind::tooLarge},
        {"plain http", plain, HttpError::Kind::unsupportedURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(c.request), c.expect);
    }
    EXPECT_EQ(site.hits("/big"), 1);
}

TEST_F(HttpSessionTest, CertificatesAreAlwaysChecked) {
    site.serve("/a", "a");
    auto settings = site.settings();
    settings.caFile.reset();
    session.configure(settings);
    EXPECT_EQ(failure(request("/a")), HttpError::Kind::tls);
}

TEST_F(HttpSessionTest, RefusedConnectionIsOffline) {
    session.configure(
        {.caFile = site.settings().caFile, .connectTo = {TestSite::siteHost() + ":443:127.0.0.1:1"}});
    EXPECT_EQ(failure(request("/a")), HttpError::Kind::offline);
}

TEST_F(HttpSessionTest, IdleLimitIsBetweenPiecesOfData) {
    site.slow("/steady", std::string(4, 's'), 4, 150ms);
    site.slow("/stalled", std::string(2, 's'), 2, 1500ms);
    auto steady = request("/steady");
    steady.idleTimeout = 500ms;
    EXPECT_EQ(session.get(steady).body, "ssss");

    auto stalled = request("/stalled");
    stalled.idleTimeout = 500ms;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failure(stalled), HttpError::Kind::timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1400ms);
}

TEST_F(HttpSessionTest, StopTokenCancelsPromptly) {
    site.slow("/long", std::string(100, 'l'), 100, 100ms);
    std::stop_source stop;
    auto r = request("/long");
    r.stop = stop.get_token();
    std::jthread canceller([&] {
        std::this_thread::sleep_for(300ms);
        stop.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failure(r), HttpError::Kind::cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(HttpSessionTest, CallbackExceptionsEndTheTransferUnchanged) {
    site.serve("/a", "abc");
    auto r = request("/a");
    r.sink = [](std::string_view) { throw std::runtime_error("disk full"); };
    EXPECT_THROW(session.get(r), std::runtime_error);
}

}  // namespace
