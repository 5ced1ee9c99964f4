#include "KestrinUI/Controls/UnbrokenPaths.h"

#include <gtest/gtest.h>
#include <QFont>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <vector>

namespace {

using kestrin::ui::UnbrokenPaths;

// Where the line breaker may break the shown text, each as the text before it as the user copies
// it; breaks after a space, the sentence's own, left out, but for one within quotes.
std::vector<QString> pathBreaksOf(const QString& shown) {
    std::vector<QString> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, shown);
    for (auto at = finder.toNextBoundary(); at > 0 && at < shown.size(); at = finder.toNextBoundary()) {
        const auto before = UnbrokenPaths::copied(shown.left(at));
        if (!shown[at - 1].isSpace() || before.count(QChar(0x201C)) > before.count(QChar(0x201D)))
            breaks.push_back(before);
    }
    return breaks;
}

// A path that fits on a line may break nowhere; a longer one only after a "/" that ends a name,
// never at a hyphen; a copy of the shown text is the text as given.
TEST(UnbrokenPaths, APathBreaksOnlyAfterASlashAndOnlyWhenItDoesNotFit) {
    const QFont font;
    const QFontMetricsF metrics(font);
    const auto fits = [&](const QString& path) { return metrics.horizontalAdvance(path) + 1; };
    const auto narrow = [&](const QString& path) { return metrics.horizontalAdvance(path) - 1; };
    const QString hyphenated = "/home/ana/porvalis-demo/Drawing-and-painting";
    const QString address = "https://q.example/help-desk/2024-05";
    const QString spaced = "/mnt/share/My Apps/Tools";
    const struct {
        const char* name;
        QString text;
        qreal width;
        std::vector<QString> breaks;
    } cases[] = {
        {"a hyphenated path that fits",
         "the folder " + hyphenated + " or one it is in.",
         fits(hyphenated),
         {}},
        {"a hyphenated path wider than the line",
         "the folder " + hyphenated + " or one it is in.",
         narrow(hyphenated),
         {"the folder /home/", "the folder /home/ana/", "the folder /home/ana/porvalis-demo/"}},
        {"a quoted path takes its quotes along",
         "opened “" + hyphenated + "”.",
         fits("“" + hyphenated + "”."),
         {}},
        {"an address wider than the line",
         "opened " + address + ".",
         narrow(address + "."),
         {"opened https://q.example/", "opened https://q.example/help-desk/"}},
        {"a quoted path with a space that fits",
         "into “" + spaced + "”, because",
         fits("“" + spaced + "”,"),
         {}},
        {"a quoted path with a space wider than the line",
         "into “" + spaced + "”, because",
         narrow("“" + spaced + "”,"),
         {"into “/mnt/", "into “/mnt/share/", "into “/mnt/share/My Apps/"}},
        {"a folder's closing slash before a space", "in /tmp/ now", 1, {}},
        {"a slash at the end", "/", 1, {}},
        {"no slash", "Porvalis didn't open Tally-Ho.", 1, {"Porvalis didn't open Tally-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = UnbrokenPaths::shown(c.text, font, c.width);
        EXPECT_EQ(pathBreaksOf(shown), c.breaks) << shown.toStdString();
        EXPECT_EQ(UnbrokenPaths::copied(shown), c.text);
    }
}

}  // namespace
