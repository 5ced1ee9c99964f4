#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>

#include "KestrinKit/Colors/AccentPair.h"
#include "Porvalis/Pieces/AppIcons.h"
#include "tests/support/TempDir.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

void writePng(const fs::path& file) {
    fs::create_directories(file.parent_path());
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
}

// A bundle whose Info.plist names `iconFile` (none: no key).
fs::path makeApp(const fs::path& folder, const std::optional<std::string>& iconFile) {
    const auto app = folder / "Velvik.app";
    fs::create_directories(app / "Contents" / "Resources");
    std::ofstream plist(app / "Contents" / "Info.plist");
    plist << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.example.velvik</string>)";
    if (iconFile) plist << "<key>CFBundleIconFile</key><string>" << *iconFile << "</string>";
    plist << "</dict></plist>\n";
    return app;
}

class AppIconsTest : public testing::Test {
protected:
    AppIconsTest() {
        places.shipped = QString::fromStdString((scratch.path() / "shipped").string());
        places.themeIcon = QStringLiteral("porvalis-no-such-theme-icon");
        writePng(scratch.path() / "shipped" / "icon-velvik.png");
    }
    support::TempDir scratch;
    AppIcons::Places places;
};

bool names(const AppIconChoice& choice, const fs::path& file) {
    return !choice.source.isEmpty() && QUrl::fromPercentEncoding(choice.source.toLatin1())
                                           .endsWith(QString::fromStdString(file.string()));
}

TEST_F(AppIconsTest, TheChainFromInstalledToShippedToPlaceholder) {
    const auto app = makeApp(scratch.path() / "apps", "icon.png");
    const auto bundleIcon = app / "Contents" / "Resources" / "icon.png";
    writePng(bundleIcon);
    const auto shipped = scratch.path() / "shipped" / "icon-velvik.png";

    EXPECT_TRUE(names(AppIcons::choose("velvik", "Velvik", app, places), bundleIcon));
    // Without a usable bundle icon and without a theme icon: the shipped one.
    fs::remove(bundleIcon);
    EXPECT_TRUE(names(AppIcons::choose("velvik", "Velvik", app, places), shipped));
    // The installed copy gone: the shipped one.
    EXPECT_TRUE(names(AppIcons::choose("velvik", "Velvik", scratch.path() / "gone.app", places), shipped));
    // No shipped icon for the accent: the placeholder in the accent's dark stops.
    const auto placeholder = AppIcons::choose("torsel", "Torsel", scratch.path() / "gone.app", places);
    EXPECT_TRUE(placeholder.source.isEmpty());
    EXPECT_EQ(placeholder.letter, "T");
    EXPECT_EQ(placeholder.top, kestrin::AccentPair::torsel().dark.top);
    EXPECT_EQ(placeholder.bottom, kestrin::AccentPair::torsel().dark.bottom);
}

TEST_F(AppIconsTest, PlaceholderCases) {
    // A shipped file that a crafted accent would reach must not be: "../x" names no resource.
    writePng(scratch.path() / "x.png");
    writePng(scratch.path() / "shipped" / "icon-Velvik.png");
    const auto pearl = kestrin::AccentPair::pearl();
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
        const auto choice = AppIcons::choose(c.accent, c.appName, std::nullopt, places);
        EXPECT_TRUE(choice.source.isEmpty());
        EXPECT_EQ(choice.letter, c.letter);
        EXPECT_EQ(choice.top, c.top);
    }
}

TEST_F(AppIconsTest, BundleIconNames) {
    const struct {
        const char* name;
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
        support::TempDir folder;
        const auto app = makeApp(folder.path(), c.iconFile);
        writePng(folder.path() / "outside.png");
        if (c.written) writePng(app / "Contents" / "Resources" / c.written);
        EXPECT_EQ(AppIcons::bundleIconFile(app).has_value(), c.found);
    }
}

}  // namespace
}  // namespace porvalis
