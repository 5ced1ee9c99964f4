#include <gmock/gmock.h>

#include <QProcess>
#include <chrono>

#include "KestrinKit/Updates/ReleaseDay.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Http/HttpSession.h"
#include "Porvalis/Updating/SiteSession.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The demo program started as `run.sh --demo` starts it; the hub's copy it writes reaches the
// catalog, the apps' downloads and the hub's own feed through the site session the hub reads.
TEST(DemoSite, ServesTheCatalogTheDownloadsAndTheHubsFeed) {
    const kestrin::ReleaseDay started(std::chrono::system_clock::now());
    const support::TempDir folder;
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(PORVALIS_DEMO_SITE),
                  {QStringLiteral(PORVALIS_APP_DIR), QString::fromStdString(folder.path().string())});
    QByteArray output;
    while (!output.contains("\nready\n") && program.waitForReadyRead(200000)) output += program.readAll();
    ASSERT_TRUE(output.contains("\nready\n")) << output.toStdString();

    const auto hub = platform::Bundle::open(folder.path() / "Porvalis.app");
    ASSERT_TRUE(hub);
    const platform::HttpSession session(porvalis::SiteSession::settings(*hub));
    const auto get = [&](const std::optional<std::string>& url) {
        return session.get(platform::Url::parse(url.value_or("")).value()).body;
    };

    auto decoded = porvalis::PorvalisCatalog::decode(get(hub->infoString("KSCatalogURL")));
    const auto* catalog = std::get_if<porvalis::PorvalisCatalog>(&decoded.value);
    ASSERT_TRUE(catalog);
    ASSERT_FALSE(catalog->apps.empty());
    for (const auto& row : catalog->apps) {
        SCOPED_TRACE(row.id);
        ASSERT_TRUE(row.download);
        platform::Sha256 digest;
        digest.update(get(row.download->url.absoluteString()));
        EXPECT_EQ(digest.finish().hex(), row.download->sha256);
    }
    // Whoever runs the demo, its hub installs into the scratch home that run.sh gives it.
    EXPECT_EQ(hub->infoString("KSInstallRoot"),
              (fs::absolute(folder.path()) / "home" / "Applications").string());

    const auto built = std::stoll(hub->infoString("CFBundleVersion").value_or("0"));
    ASSERT_TRUE(catalog->hub);
    EXPECT_EQ(catalog->hub->build, built + 1);
    EXPECT_THAT(get(hub->infoString("SUFeedURL")),
                HasSubstr("<sparkle:version>" + std::to_string(built + 1) + "</sparkle:version>"));

    // Each build carries its release day for About: the built hub the day it was built, the newer
    // one the day it was made.
    EXPECT_TRUE(kestrin::ReleaseDay::parse(hub->infoString("KSReleaseDate").value_or("")));
    const auto newer = platform::Bundle::open(folder.path() / "published" / "hub" / "Porvalis.app");
    ASSERT_TRUE(newer);
    const auto newerDay = kestrin::ReleaseDay::parse(newer->infoString("KSReleaseDate").value_or(""));
    ASSERT_TRUE(newerDay);
    EXPECT_THAT(*newerDay, ::testing::AnyOf(started, kestrin::ReleaseDay(std::chrono::system_clock::now())));

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
