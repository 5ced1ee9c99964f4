/*
 * Runs the index and the picture provider together on a real PNG in a temporary cache. The fixture
 * writes the picture, builds a row with its digest, waits for the index, and decodes the URL that
 * `images` returns. Results of both reach the test's thread as queued calls, so the waits must run
 * an event loop. The tests check which thread did the work and what is served once a file has
 * changed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <fstream>
#include <memory>

#include "Platform/Crypto/Sha256.h"
#include "Porvalis/Shots/ShotImageProvider.h"
#include "Porvalis/Shots/ShotImages.h"
#include "tests/support/CatalogRows.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSite.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

class ShotIndex : public ::testing::Test {
protected:
    // Queued calls need an application object. It is made once and never deleted, and `argc` and
    // `argv` are static because Qt keeps referring to them.
    ShotIndex() {
        static int argc = 1;
        static char name[] = "PorvalisShotsTests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* const application =
            QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
        (void)application;
    }

    support::TempDir cache;
    std::shared_ptr<const ShotStore> store =
        std::make_shared<const ShotStore>(ShotStore{cache.path(), {}, [] { return false; }});
    // Declared before the provider, which keeps a reference to it, and so destroyed after it.
    Shots::ShotImages index;
    Shots::ShotImageProvider provider{index};

    // A real picture in the cache, and a row whose one shot names it with its digest.
    fs::path picture(QColor colour) {
        // Folder, build and file name match the end of the URL in `row`; otherwise the store would
        // look for the shot elsewhere.
        const auto path = cache.path() / "lumen" / "7" / "main-dark.png";
        fs::create_directories(path.parent_path());
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path;
    }
    static PorvalisCatalog::Row row(const std::string& digest) {
        PorvalisCatalog::Shot shot{
            .name = "main",
            .caption = "Main",
            .dark = platform::Url::parse("https://" + support::TestSite::siteHost() +
                                         "/static/porvalis/shots/lumen/7/main-dark.png"),
            .light = std::nullopt,
            .darkSha256 = digest,
            .lightSha256 = std::nullopt,
            .w = std::nullopt,
            .h = std::nullopt};
        auto row = support::catalogRow("com.quellmark.kestrin.lumen", "Lumen", "lumen", "1.0", 7);
        row.screenshots = {shot};
        return row;
    }
    void indexed(const PorvalisCatalog::Row& of) {
        // The spy is connected before the request so that it cannot miss the signal.
        QSignalSpy done(&index, &Shots::ShotImages::indexed);
        index.reindex(store, {of});
        ASSERT_TRUE(done.wait(20000));
    }
    // Asks the provider for the source's picture and waits for it.
    std::unique_ptr<Shots::ShotImageResponse> decode(const QString& source) {
        const QString prefix = QStringLiteral("image://shots/");
        EXPECT_TRUE(source.startsWith(prefix));
        // The provider receives the id without scheme and provider name. The cast holds because
        // `requestImageResponse` creates this very type.
        std::unique_ptr<Shots::ShotImageResponse> response(static_cast<Shots::ShotImageResponse*>(
            provider.requestImageResponse(source.mid(prefix.size()), {})));
        // Connecting after the request is early enough: `finished` is queued to this thread and
        // waits for its event loop.
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        EXPECT_TRUE(finished.wait(20000));
        return response;
    }
};

TEST_F(ShotIndex, IndexesAndDecodesOffTheInterfaceThread) {
    const auto file = picture(Qt::red);
    // The digest is taken from the written file, so the test does not depend on the exact bytes of
    // the PNG encoder.
    const auto of = row(platform::Sha256::ofFile(file).hex());
    const auto none = [](const std::string&) { return false; };

    // Until the first index only shipped images show: here none.
    EXPECT_TRUE(index.images(of, true, none).empty());
    indexed(of);
    EXPECT_NE(index.indexedOn(), std::this_thread::get_id());
    const auto entry = index.entry(file.string());
    ASSERT_TRUE(entry);
    // The size comes from the image file itself, as the row gives no width or height.
    EXPECT_EQ(entry->pixels, QSize(8, 4));

    const auto found = index.images(of, true, none);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].caption, "Main");
    const auto response = decode(found[0].source);
    EXPECT_NE(response->decodedOn, std::this_thread::get_id());
    EXPECT_EQ(response->image.pixelColor(0, 0), QColor(Qt::red));

    // A catalog that moved on to another digest no longer finds the checked file.
    EXPECT_TRUE(index.images(row(std::string(64, '0')), true, none).empty());
}

TEST_F(ShotIndex, AFileChangedAfterItsCheckIsCheckedAgain) {
    struct Case {
        const char* what;
        bool sameBytes;
        bool served;
    };
    // Both cases get a new modification time, so both fail the quick comparison; the digest then
    // decides. The same red picture passes, the blue one does not.
    for (const auto& c : {Case{"only touched", true, true}, Case{"other bytes", false, false}}) {
        SCOPED_TRACE(c.what);
        const auto file = picture(Qt::red);
        const auto of = row(platform::Sha256::ofFile(file).hex());
        indexed(of);
        // The URL is taken before the file changes, like one a window already shows. No shipped
        // fallback is offered, so a failed check must end in an empty image and an error text.
        const auto source = index.images(of, true, [](const std::string&) { return false; }).at(0).source;

        const auto entry = index.entry(file.string());
        ASSERT_TRUE(entry);
        picture(c.sameBytes ? Qt::red : Qt::blue);
        // Five seconds past the indexed time makes the change visible even where the file system's
        // clock is coarse or the rewrite falls in the same tick.
        fs::last_write_time(file, entry->modified + std::chrono::seconds(5));

        const auto response = decode(source);
        EXPECT_EQ(!response->image.isNull(), c.served);
        if (c.served) {
            EXPECT_EQ(response->image.pixelColor(0, 0), QColor(Qt::red));
        }
        EXPECT_EQ(response->errorString().isEmpty(), c.served);
    }
}

}  // namespace
}  // namespace porvalis
