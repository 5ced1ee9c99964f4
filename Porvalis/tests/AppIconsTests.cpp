/*
 * Checks which picture stands for an app and whether that picture can be loaded. The fixture
 * builds a scratch folder with one shipped icon and hands its places to AppIcons::choose, which
 * answers with an image source or with a letter and two colours. The loading test passes such a
 * source on to loadCopyIcon, which takes the route through the QML engine's image provider. The
 * last test goes one step back, to the icon name a bundle's Info.plist gives, using bundles
 * written by makeApp.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSignalSpy>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "KestrinKit/Colors/AccentPair.h"
#include "Platform/Bundle/AppBundle.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Porvalis/Pieces/AppIcons.h"
#include "tests/support/HungMount.h"
#include "tests/support/PlaceTrap.h"
#include "tests/support/TempDir.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

// QImage::save does not create folders, so the parents are made first. The ASSERT needs a void
// function and leaves only this helper: after a failed save the calling test runs on with a
// recorded failure.
void writePng(const fs::path& file) {
    fs::create_directories(file.parent_path());
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
}

// A bundle whose Info.plist names `iconFile` (none: no key).
fs::path makeApp(const fs::path& folder, const std::optional<std::string>& iconFile) {
    // Resources is created empty. A test that wants the named icon to exist has to write it there
    // itself.
    const auto app = folder / "Velvik.app";
    fs::create_directories(app / "Contents" / "Resources");
    // The stream is closed when the function returns, so the plist is complete on disk before a
    // caller opens the bundle.
    std::ofstream plist(app / "Contents" / "Info.plist");
    plist << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.example.velvik</string>)";
    // The name goes into the XML unescaped, so a case with an ampersand or an angle bracket would
    // make the plist malformed.
    if (iconFile) plist << "<key>CFBundleIconFile</key><string>" << *iconFile << "</string>";
    plist << "</dict></plist>\n";
    return app;
}

class AppIconsTest : public testing::Test {
protected:
    AppIconsTest() {
        places.shipped = QString::fromStdString((scratch.path() / "shipped").string());
        // A theme icon found on the machine running the tests would take the place of the shipped
        // one, so the name is one that no theme should have.
        places.themeIcon = QStringLiteral("porvalis-no-such-theme-icon");
        writePng(scratch.path() / "shipped" / "icon-velvik.png");
    }
    support::TempDir scratch;
    AppIcons::Places places;
};

// The source is a URL with the path percent-encoded inside it, so it is decoded before the
// comparison. Only the end is compared, which leaves scheme and host open. An empty source,
// meaning a placeholder, names no file.
bool names(const AppIconChoice& choice, const fs::path& file) {
    return !choice.source.isEmpty() && QUrl::fromPercentEncoding(choice.source.toLatin1())
                                           .endsWith(QString::fromStdString(file.string()));
}

TEST_F(AppIconsTest, TheChainFromInstalledToShippedToPlaceholder) {
    const auto bundleIcon = scratch.path() / "apps" / "Velvik.app" / "Contents" / "Resources" / "icon.png";
    const auto shipped = scratch.path() / "shipped" / "icon-velvik.png";

    // The scan's icon is named as it is, without a look at the disk: nothing is there.
    EXPECT_TRUE(names(AppIcons::choose("velvik", "Velvik", true, bundleIcon, places), bundleIcon));
    // Without a bundle icon and without a theme icon: the shipped one; so too without a copy.
    EXPECT_TRUE(names(AppIcons::choose("velvik", "Velvik", true, std::nullopt, places), shipped));
    EXPECT_TRUE(names(AppIcons::choose("velvik", "Velvik", false, std::nullopt, places), shipped));
    // No shipped icon for the accent: the placeholder in the accent's dark stops.
    const auto placeholder = AppIcons::choose("torsel", "Torsel", false, std::nullopt, places);
    // An empty source is what marks a placeholder; letter and colours then take the picture's
    // place. Here the letter comes from the app name "Torsel" and the colours from the accent
    // "torsel".
    EXPECT_TRUE(placeholder.source.isEmpty());
    EXPECT_EQ(placeholder.letter, "T");
    EXPECT_EQ(placeholder.top, kestrin::AccentPair::torsel().dark.top);
    EXPECT_EQ(placeholder.bottom, kestrin::AccentPair::torsel().dark.bottom);
}

TEST_F(AppIconsTest, ACopyShowsItsIconOnlyWhileItAnswers) {
    InstalledCopy copy{"/Applications/Velvik.app", "1.0", "1"};
    copy.icon = "/Applications/Velvik.app/Contents/Resources/icon.png";
    // Both variants are copied after the icon is set, so each differs from the answering copy in a
    // single field.
    auto silent = copy;
    silent.answers = false;
    auto bare = copy;
    bare.icon.reset();
    EXPECT_EQ(AppIcons::shownIcon(copy), QString::fromStdString(copy.icon->string()));
    // An empty string means there is no icon to show. A copy that does not answer gives the same
    // result as a copy without an icon and as no copy.
    EXPECT_EQ(AppIcons::shownIcon(silent), QString());
    EXPECT_EQ(AppIcons::shownIcon(bare), QString());
    EXPECT_EQ(AppIcons::shownIcon(std::nullopt), QString());
}

// What the view's Image gets for a copy's icon: asked as the window asks it, answered on another
// thread.
struct Picture {
    QImage image;
    QString error;
};
// Splits the source as QML does: the URL's host selects the provider and the rest of the path is
// the image id. A missing provider or a missing answer comes back as an error text, so callers
// need to look at one field only.
Picture loadCopyIcon(QQmlEngine& engine, const AppIconChoice& choice) {
    const QUrl url(choice.source);
    // The cast gives null for an unregistered host and also for a provider that is not
    // asynchronous, so a change to a blocking provider fails the tests too.
    auto* provider = dynamic_cast<QQuickAsyncImageProvider*>(engine.imageProvider(url.host()));
    if (!provider) return {{}, QStringLiteral("no provider for ") + choice.source};
    // The caller owns the response. The path stays encoded and loses its leading slash, so
    // "/a%20b" is asked for as "a%20b".
    std::unique_ptr<QQuickImageResponse> response(
        provider->requestImageResponse(url.path(QUrl::FullyEncoded).mid(1), QSize(16, 16)));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // wait runs the event loop of this thread, which lets an answer from another thread arrive.
    // The bound of 20 seconds keeps a lost answer from hanging the run.
    if (!finished.wait(20000)) return {{}, QStringLiteral("no answer")};
    // The factory belongs to the caller as well. It may be null after a failed load, which becomes
    // a null image beside the error text.
    std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
    return {texture ? texture->image() : QImage(), response->errorString()};
}

TEST_F(AppIconsTest, ACopysIconLoadsOffTheMainThreadAndGivesUpOnACopyThatDoesNotAnswer) {
    QQmlEngine engine;
    // Called for what it does to the engine: the returned object is deleted at once, and the loads
    // below still find their provider there.
    delete AppIcons::create(&engine, nullptr);
    const auto icon = scratch.path() / "apps" / "Velvik.app" / "Contents" / "Resources" / "icon.png";
    writePng(icon);
    const auto shown = loadCopyIcon(engine, AppIcons::choose("velvik", "Velvik", true, icon, places));
    EXPECT_EQ(shown.error, QString());
    // The file is 8 by 8 and the request 16 by 16, so the provider has to scale up to the
    // requested size.
    EXPECT_EQ(shown.image.size(), QSize(16, 16));

    // A FIFO named as the icon is a picture that could not be read, said at once, not a read that
    // waits for a writer until its bound.
    const auto fifo = icon.parent_path() / "fifo.png";
    // Nothing opens this FIFO for writing, so a plain blocking open for reading would never
    // return.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto asked = std::chrono::steady_clock::now();
    const auto none = loadCopyIcon(engine, AppIcons::choose("velvik", "Velvik", true, fifo, places));
    // Staying under liveWait shows that the answer came from looking at the file and not from the
    // reader's time limit.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, platform::PlaceReader::liveWait);
    EXPECT_TRUE(none.error.endsWith(QStringLiteral("is no picture"))) << none.error.toStdString();

    support::HungMount mount({.listed = {"Applications"}});
    // Leaves the test here, so only the checks on the hung mount are skipped; those above have
    // already run.
    if (mount.refusal()) GTEST_SKIP() << *mount.refusal();
    // The window's thread may not wait on the copy: a read there, through the layer or not, fails the
    // test.
    const support::PlaceTrap trap([](const std::string& message) { ADD_FAILURE() << message; },
                                  {mount.path()});
    // From here until the reset below, this thread must only run the event loop inside
    // loadCopyIcon.
    platform::PlaceReader::forbidThread(std::this_thread::get_id());
    const auto hung = mount.path() / "Applications" / "Velvik.app" / "Contents" / "Resources" / "icon.png";
    const auto silent = loadCopyIcon(engine, AppIcons::choose("velvik", "Velvik", true, hung, places));
    // A default thread id stands for no thread, which lifts the ban. Later tests run on this same
    // thread and would otherwise inherit it.
    platform::PlaceReader::forbidThread({});
    EXPECT_FALSE(silent.error.isEmpty());
    EXPECT_TRUE(silent.image.isNull());
}

TEST_F(AppIconsTest, PlaceholderCases) {
    // A shipped file that a crafted accent would reach must not be: "../x" names no resource.
    writePng(scratch.path() / "x.png");
    // With this file in place, the upper-case accent would find a picture if it were looked up, so
    // the placeholder proves that it was not.
    writePng(scratch.path() / "shipped" / "icon-Velvik.png");
    const auto pearl = kestrin::AccentPair::pearl();
    // The letter is a whole grapheme and keeps its case. In "e\xCC\x81toile" it is the e with its
    // combining accent, three bytes; the flag is two code points of four bytes each. A hex escape
    // swallows following hex digits, so take care with the character after one.
    const struct {
        const char* name;
        std::string accent;
        std::string appName;
        QString letter;
        std::uint32_t top;
    } cases[] = {
        {"unknown accent: pearl", "nosuch", "Nosuch", "N", pearl.dark.top},
        {"accent with a path: placeholder", "../x", "Velvik", "V", pearl.dark.top},
        {"accent with upper case: not looked up", "Velvik", "velvik", "v", pearl.dark.top},
        {"empty name: no letter", "nosuch", "", "", pearl.dark.top},
        {"the first grapheme, unchanged", "nosuch", "e\xCC\x81toile", QString::fromUtf8("e\xCC\x81"),
         pearl.dark.top},
        {"a flag is one grapheme", "nosuch", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7x",
         QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"), pearl.dark.top},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto choice = AppIcons::choose(c.accent, c.appName, false, std::nullopt, places);
        EXPECT_TRUE(choice.source.isEmpty());
        EXPECT_EQ(choice.letter, c.letter);
        EXPECT_EQ(choice.top, c.top);
    }
}

TEST_F(AppIconsTest, BundleIconNames) {
    const struct {
        const char* name;
        // No value leaves the key out of the plist, which is a different case from an empty name.
        std::optional<std::string> iconFile;
        const char* written;  // the file put in Contents/Resources, or nullptr
        bool found;
    } cases[] = {
        {"plain png", "icon.png", "icon.png", true},
        {"no extension: .png tried", "icon", "icon.png", true},
        {"an icns is not drawn here", "icon.icns", "icon.icns", false},
        {"a separator is refused", "../../../outside.png", nullptr, false},
        {"a sub-folder is refused", "sub/icon.png", "sub/icon.png", false},
        {"no key", std::nullopt, "icon.png", false},
        {"named file missing", "icon.png", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that a file written for one cannot satisfy the next.
        support::TempDir folder;
        const auto app = makeApp(folder.path(), c.iconFile);
        // Three steps up from Contents/Resources lead to this folder, so "../../../outside.png"
        // points at a real picture. Its refusal therefore comes from the separator and not from a
        // missing file.
        writePng(folder.path() / "outside.png");
        if (c.written) writePng(app / "Contents" / "Resources" / c.written);
        EXPECT_EQ(platform::AppBundle::iconFile(*platform::Bundle::open(app)).has_value(), c.found);
    }
}

}  // namespace
}  // namespace porvalis
