/*
 * Checks which redirects the shared HTTP session follows once a SiteRedirects guard is attached,
 * and how a catalog fetch built on the same rules fails. The fixture points the session at a local
 * TestSite, which serves pages, issues redirects and counts hits per path. Tests compare the kind
 * of HttpError, the guard's own refused flag and those hit counts.
 */
#include "PorvalisCore/Catalog/Net.h"

#include <gtest/gtest.h>

#include "Platform/Http/HttpError.h"
#include "PorvalisCore/Catalog/CatalogLoader.h"
#include "PorvalisCore/Catalog/SiteRedirects.h"
#include "tests/support/TestSite.h"

using platform::HttpError;
using platform::Url;
using porvalis::CatalogLoader;
using porvalis::SiteRedirects;
using support::TestSite;
namespace Net = porvalis::Net;

namespace {

TEST(Net, OneSessionForTheProcess) {
    // Compares addresses, not values. The fixture depends on this identity: it configures the
    // object returned here and expects later callers of session() to use the same one.
    EXPECT_EQ(&Net::session(), &Net::session());
}

class SiteRedirectsTest : public testing::Test {
protected:
    // googletest builds a new fixture for each test, so the shared session is pointed at that
    // test's own site before any request, and hit counts start afresh.
    SiteRedirectsTest() {
        Net::session().configure(site.settings());
        site.serve("/catalog.json", "{}");
    }

    // The kind of failure of a guarded request for `path`, none when it succeeded.
    std::optional<HttpError::Kind> fetch(const std::string& path, SiteRedirects& guard) {
        platform::HttpSession::Request request;
        // The guard has to be attached before the request is sent. It is the caller's object, so
        // refused() can still be asked after the request has failed.
        guard.attach(request);
        try {
            Net::session().get(TestSite::url(path), request);
        } catch (const HttpError& error) {
            return error.kind();
        }
        return std::nullopt;
    }

    TestSite site;
};

TEST_F(SiteRedirectsTest, FollowsOnlyTheMakersHosts) {
    const struct {
        const char* name;
        std::string target;
        bool followed;
    } cases[] = {
        {"same host", TestSite::url("/catalog.json").absoluteString(), true},
        {"relative", "/catalog.json", true},
        {"subdomain", TestSite::url("/catalog.json", TestSite::subHost()).absoluteString(), true},
        {"plain http", "http://" + TestSite::siteHost() + "/catalog.json", false},
        {"foreign host", TestSite::url("/catalog.json", TestSite::foreignHost()).absoluteString(), false},
        {"look-alike host", TestSite::url("/catalog.json", TestSite::lookalikeHost()).absoluteString(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the target from the previous case under the same path. The guard is new each
        // time, so an earlier refusal cannot show up in a later case.
        site.redirect("/moved", c.target);
        SiteRedirects guard;
        const auto failure = fetch("/moved", guard);
        EXPECT_EQ(guard.refused(), !c.followed);
        EXPECT_EQ(failure, c.followed ? std::nullopt : std::optional(HttpError::Kind::redirectRefused));
    }
    // One hit for each of the three followed targets; the three refused ones add none.
    EXPECT_EQ(site.hits("/catalog.json"), 3);
}

TEST_F(SiteRedirectsTest, GuardsDoNotShareRefused) {
    site.redirect("/away", TestSite::url("/catalog.json", TestSite::foreignHost()).absoluteString());
    site.redirect("/near", TestSite::url("/catalog.json", TestSite::subHost()).absoluteString());
    // Both guards are alive at the same time and use one session, so a flag kept in the session
    // would show up in both.
    SiteRedirects refusing, following;
    fetch("/away", refusing);
    fetch("/near", following);
    EXPECT_TRUE(refusing.refused());
    EXPECT_FALSE(following.refused());
}

TEST_F(SiteRedirectsTest, CatalogFetch) {
    site.serve("/porvalis/catalog.json", R"({"apps": []})");
    site.redirect("/old/catalog.json",
                  TestSite::url("/porvalis/catalog.json", TestSite::subHost()).absoluteString());
    site.redirect("/gone/catalog.json",
                  TestSite::url("/porvalis/catalog.json", TestSite::foreignHost()).absoluteString());
    site.status("/missing.json", 404);
    // A single byte over the limit, so the refusal is checked right at its edge.
    site.serve("/huge.json", std::string(CatalogLoader::maxCatalogBytes + 1, ' '));

    EXPECT_EQ(CatalogLoader::fetchCatalog(TestSite::url("/old/catalog.json")), R"({"apps": []})");
    // Plain http as the starting address is an unsupported URL, whereas being redirected to plain
    // http counts as a refused redirect.
    const struct {
        Url url;
        HttpError::Kind kind;
    } failures[] = {
        {TestSite::url("/gone/catalog.json"), HttpError::Kind::redirectRefused},
        {TestSite::url("/missing.json"), HttpError::Kind::status},
        {TestSite::url("/huge.json"), HttpError::Kind::tooLarge},
        {*Url::parse("http://" + TestSite::siteHost() + "/porvalis/catalog.json"),
         HttpError::Kind::unsupportedURL},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.url.absoluteString());
        try {
            CatalogLoader::fetchCatalog(c.url);
            ADD_FAILURE() << "fetched";
        } catch (const HttpError& error) {
            EXPECT_EQ(error.kind(), c.kind);
        }
    }
    // The one hit comes from the fetch through /old; the refused redirect and the plain http
    // address never got this far.
    EXPECT_EQ(site.hits("/porvalis/catalog.json"), 1);
}

}  // namespace
