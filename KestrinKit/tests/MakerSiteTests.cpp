/*
 * Runs one table of addresses past four URL rules, each row holding an address and the answer
 * expected from each rule. Three rules take the parsed Url, while catalogURL takes the raw text
 * and so can judge its spelling. A last step feeds a folder built by screenshotFolder back through
 * screenshotPath, so the writer and the reader of that path have to change together.
 */
#include "KestrinKit/Config/MakerSite.h"

#include <gtest/gtest.h>

using platform::Url;
namespace MakerSite = kestrin::MakerSite;

namespace {

using Parts = std::optional<std::vector<std::string>>;

// One table for the four rules, so their intended differences stand side by side.
TEST(MakerSite, EachRuleAcceptsItsOwnURLs) {
    const struct {
        const char* url;
        bool host;
        bool catalog;
        Parts screenshot;
        Parts download;
    } cases[] = {
        {"https://quellmark.example/a", true, true, std::nullopt, Parts{{"a"}}},
        {"https://cdn.quellmark.example/a", true, true, std::nullopt, std::nullopt},
        {"https://CDN.Quellmark.Example/a", true, true, std::nullopt, std::nullopt},
        {"https://quellmark.example:8443/a", true, false, std::nullopt, Parts{{"a"}}},
        {"https://quellmark.example:443/a", true, false, std::nullopt, Parts{{"a"}}},
        {"https://me@quellmark.example/a", true, false, std::nullopt, Parts{{"a"}}},
        {"https://:secret@quellmark.example/a", true, false, std::nullopt, Parts{{"a"}}},
        {"https://quellmark.example@evil.example/a", false, false, std::nullopt, std::nullopt},
        {"HTTPS://quellmark.example/a", true, false, std::nullopt, Parts{{"a"}}},
        {"http://quellmark.example/dl/x/X.zip", false, false, std::nullopt, Parts{{"dl", "x", "X.zip"}}},
        {"https://notquellmark.example/a", false, false, std::nullopt, std::nullopt},
        {"https://quellmark.example.evil.test/a", false, false, std::nullopt, std::nullopt},
        {"file:///quellmark.example/a", false, false, std::nullopt, std::nullopt},
        {"https://quellmark.example/static/porvalis/shots/lumen/7/a.png", true, true,
         Parts{{"lumen", "7", "a.png"}}, Parts{{"static", "porvalis", "shots", "lumen", "7", "a.png"}}},
        {"https://cdn.quellmark.example/static/porvalis/shots/lumen/7/a.png", true, true, std::nullopt,
         std::nullopt},
        {"http://quellmark.example/static/porvalis/shots/lumen/7/a.png", false, false, std::nullopt,
         Parts{{"static", "porvalis", "shots", "lumen", "7", "a.png"}}},
        {"https://quellmark.example/static/porvalis/a.png", true, true, std::nullopt,
         Parts{{"static", "porvalis", "a.png"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto url = Url::parse(c.url);
        ASSERT_TRUE(url);
        EXPECT_EQ(MakerSite::isHost(*url), c.host);
        // Stricter than isHost: a port, even 443, user info or an upper-case HTTPS turns the text
        // down.
        EXPECT_EQ(MakerSite::catalogURL(c.url).has_value(), c.catalog);
        // The host must be the bare one, over https, and the leading static/porvalis/shots is cut
        // off: the lumen row gives lumen, 7, a.png.
        EXPECT_EQ(MakerSite::screenshotPath(*url), c.screenshot);
        EXPECT_EQ(MakerSite::downloadPath(*url), c.download);
    }
    EXPECT_EQ(MakerSite::catalogURL("not a URL"), std::nullopt);

    const auto written = Url::parse(MakerSite::screenshotFolder("lumen", "7") + "a.png");
    ASSERT_TRUE(written);
    EXPECT_EQ(MakerSite::screenshotPath(*written), (Parts{{"lumen", "7", "a.png"}}));
}

}  // namespace
