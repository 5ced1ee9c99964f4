/*
 * Runs HttpSession against a TestSite and checks what a caller gets back: the body, the progress
 * calls, the redirects put to it, or a typed HttpError. A test first sets up paths on the site,
 * then calls get() directly when it expects a response, or failure() when it expects an error
 * kind. The fixture's session starts with the site's own settings; tests of the connection itself
 * replace them through configure() before the request. The timing tests also bound the elapsed
 * time, so that a limit that does nothing shows up as a failure.
 */
#include "Platform/Http/HttpSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "Platform/Http/HttpError.h"
#include "tests/support/TestSite.h"

using platform::HttpError;
using platform::HttpSession;
using platform::Url;
using support::TestSite;
using namespace std::chrono_literals;

namespace {

class HttpSessionTest : public testing::Test {
protected:
    HttpSessionTest() : session(site.settings()) {}

    // Turns the outcome of a get() into a value that can be compared: nullopt means the request
    // succeeded. Only HttpError is caught, so an exception of another type still fails the test.
    // `status` is written only on an HttpError and otherwise keeps the caller's value.
    std::optional<HttpError::Kind> failure(const Url& url, const HttpSession::Request& request = {},
                                           long* status = nullptr) {
        try {
            session.get(url, request);
        } catch (const HttpError& error) {
            if (status) *status = error.status();
            return error.kind();
        }
        return std::nullopt;
    }

    // Must stay declared before `session`: members are built in this order, and the constructor
    // reads site.settings() to build the session.
    TestSite site;
    HttpSession session;
};

TEST_F(HttpSessionTest, ServesTheBodyWithProgress) {
    const std::string body(100000, 'x');
    site.serve("/app.zip", body);
    std::int64_t lastReceived = 0, lastExpected = 0;
    HttpSession::Request request;
    request.progress = [&](std::int64_t received, std::int64_t expected) {
        // Strictly greater, from a start of 0, so a call that reports no new bytes fails too.
        EXPECT_GT(received, lastReceived);
        lastReceived = received;
        lastExpected = expected;
    };
    const auto response = session.get(TestSite::url("/app.zip", TestSite::subHost()), request);
    EXPECT_EQ(response.body, body);
    EXPECT_EQ(lastReceived, 100000);
    EXPECT_EQ(lastExpected, 100000);
}

TEST_F(HttpSessionTest, SinkTakesTheBody) {
    site.serve("/a", "abcdef");
    std::string collected;
    HttpSession::Request request;
    request.sink = [&](std::string_view piece) { collected += piece; };
    // With a sink set, the pieces go there alone and the returned body stays empty.
    EXPECT_EQ(session.get(TestSite::url("/a"), request).body, "");
    EXPECT_EQ(collected, "abcdef");
}

TEST_F(HttpSessionTest, EachRedirectIsPutToTheDecision) {
    site.redirect("/start", TestSite::url("/middle", TestSite::subHost()).absoluteString());
    // A relative target resolves against the URL that sent it, here on subHost(), so both the
    // decision and response.url must see "/end" on that host.
    site.redirect("/middle", "/end", 301);
    site.serve("/end", "done");
    std::vector<Url> asked;
    HttpSession::Request request;
    request.redirect = [&](const Url& target) {
        asked.push_back(target);
        return true;
    };
    const auto response = session.get(TestSite::url("/start"), request);
    EXPECT_EQ(response.body, "done");
    EXPECT_EQ(response.url, TestSite::url("/end", TestSite::subHost()));
    EXPECT_EQ(asked, (std::vector<Url>{TestSite::url("/middle", TestSite::subHost()),
                                       TestSite::url("/end", TestSite::subHost())}));
}

TEST_F(HttpSessionTest, RefusedOrUndecidedRedirectsAreNotFollowed) {
    site.redirect("/start", TestSite::url("/end", TestSite::foreignHost()).absoluteString(), 307);
    site.serve("/end", "done");
    for (const bool decide : {false, true}) {
        SCOPED_TRACE(decide ? "refused" : "no decision");
        HttpSession::Request request;
        // In the first round `redirect` stays unset, which must count as a refusal just as
        // returning false does.
        if (decide) request.redirect = [](const Url&) { return false; };
        long status = 0;
        EXPECT_EQ(failure(TestSite::url("/start"), request, &status), HttpError::Kind::redirectRefused);
        EXPECT_EQ(status, 307);
    }
    // Covers both rounds: the refusal has to come before the target is requested.
    EXPECT_EQ(site.hits("/end"), 0);
}

TEST_F(HttpSessionTest, TransferFailuresAreTyped) {
    site.status("/missing", 404);
    site.status("/unchanged", 304);
    site.truncated("/cut", std::string(50000, 'c'), 1000);
    site.serve("/big", std::string(5000, 'b'));
    site.slow("/big-slow", std::string(5000, 'b'), 5, 1ms);
    HttpSession::Request capped;
    // Below the 5000 bytes of both "/big" and "/big-slow", so each goes over the cap, whether
    // served whole or in pieces.
    capped.maxBody = 4096;

    const struct {
        const char* name;
        Url url;
        HttpSession::Request request;
        HttpError::Kind expect;
    } cases[] = {
        {"404", TestSite::url("/missing"), {}, HttpError::Kind::status},
        {"304", TestSite::url("/unchanged"), {}, HttpError::Kind::status},
        {"connection closed mid-body", TestSite::url("/cut"), {}, HttpError::Kind::offline},
        {"body over the cap", TestSite::url("/big"), capped, HttpError::Kind::tooLarge},
        {"streamed body over the cap", TestSite::url("/big-slow"), capped, HttpError::Kind::tooLarge},
        {"plain http",
         *Url::parse("http://" + TestSite::siteHost() + "/big"),
         {},
         HttpError::Kind::unsupportedURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(c.url, c.request), c.expect);
    }
    // The capped request accounts for the one hit. The plain http case names the same path, so it
    // must have been turned down without reaching the site.
    EXPECT_EQ(site.hits("/big"), 1);
}

TEST_F(HttpSessionTest, CertificatesAreAlwaysChecked) {
    site.serve("/a", "a");
    auto settings = site.settings();
    // Without the CA file, nothing vouches for the site's certificate, so the request must fail
    // even though the site answers.
    settings.caFile.reset();
    session.configure(settings);
    EXPECT_EQ(failure(TestSite::url("/a")), HttpError::Kind::tls);
}

TEST_F(HttpSessionTest, RefusedConnectionIsOffline) {
    // Sends connections for the site's port 443 to port 1 on the loopback address, where no
    // listener is expected. The CA file is kept so that the connection is the only thing changed.
    session.configure(
        {.caFile = site.settings().caFile, .connectTo = {TestSite::siteHost() + ":443:127.0.0.1:1"}});
    EXPECT_EQ(failure(TestSite::url("/a")), HttpError::Kind::offline);
}

TEST_F(HttpSessionTest, IdleLimitIsBetweenPiecesOfData) {
    // The steady body takes longer in all than the limit, but no single pause reaches it; the
    // bounds are wide so that a loaded machine (sanitizers, two cores) cannot tip them.
    site.slow("/steady", std::string(6, 's'), 6, 400ms);
    // The 60s pause is far beyond the 30s bound below, so the request can pass only if the idle
    // limit ends it, not the server.
    site.slow("/stalled", std::string(2, 's'), 2, 60s);
    HttpSession::Request request;
    request.idleTimeout = 1500ms;
    EXPECT_EQ(session.get(TestSite::url("/steady"), request).body, "ssssss");

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failure(TestSite::url("/stalled"), request), HttpError::Kind::timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

// A server that never stops sending ends the request: an error page by its size, a steady 200
// body by the deadline. The bounds are wide for a loaded machine; without the limits neither ends.
TEST_F(HttpSessionTest, EndlessAnswersEnd) {
    site.route("/endless-error", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        // The provider never calls sink.done(), so httplib keeps asking it for another piece as
        // long as the write succeeds.
        response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
            const std::string piece(1024, 'e');
            return sink.write(piece.data(), piece.size());
        });
    });
    // 6000 pieces at 20ms take about 120s, well past the 1s deadline and the 30s bound. No single
    // pause is long, so an idle limit would not end it.
    site.slow("/endless-steady", std::string(6000, 's'), 6000, 20ms);
    HttpSession::Request limited;
    limited.deadline = 1s;
    const struct {
        const char* name;
        const char* path;
        HttpSession::Request request;
        HttpError::Kind expect;
        long status;
    } cases[] = {
        {"endless error page", "/endless-error", {}, HttpError::Kind::status, 500},
        {"steady body past the deadline", "/endless-steady", limited, HttpError::Kind::timedOut, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        long status = 0;
        EXPECT_EQ(failure(TestSite::url(c.path), c.request, &status), c.expect);
        // The timeout is expected to carry status 0, although the body it cut off belonged to a
        // 200 answer.
        EXPECT_EQ(status, c.status);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    }
}

TEST_F(HttpSessionTest, StopTokenCancelsPromptly) {
    // 100 pieces at 100ms take about 10s, so finishing under 6s shows that the stop at 300ms ended
    // the transfer.
    site.slow("/long", std::string(100, 'l'), 100, 100ms);
    std::stop_source stop;
    HttpSession::Request request;
    request.stop = stop.get_token();
    // Declared after `stop`, which it uses by reference: the jthread joins in its destructor,
    // before `stop` is destroyed.
    std::jthread canceller([&] {
        std::this_thread::sleep_for(300ms);
        stop.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failure(TestSite::url("/long"), request), HttpError::Kind::cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 6s);
}

TEST_F(HttpSessionTest, CallbackExceptionsEndTheTransferUnchanged) {
    site.serve("/a", "abc");
    HttpSession::Request request;
    request.sink = [](std::string_view) { throw std::runtime_error("disk full"); };
    // Calls get() directly, as the exception under test is the sink's own and not one that
    // failure() is meant to sort.
    EXPECT_THROW(session.get(TestSite::url("/a"), request), std::runtime_error);
}

}  // namespace
