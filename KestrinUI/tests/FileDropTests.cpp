/*
 * Drives FileDrop through its two callbacks: one judges each URL, the other receives the accepted
 * ones, and both are replaced by lambdas that record into local vectors. Direct calls to finish()
 * check which URLs are handed on and how the refused flag is written; calls to load() check which
 * URLs are left out before that. The vectors stand before the drop in each test because its
 * callbacks refer to them. The static helpers are checked on plain values.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <vector>

#include "KestrinUI/DoingPieces/FileDrop.h"
#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::ui::FileDrop;

QUrl file(const char* name) {
    return QUrl::fromLocalFile(QStringLiteral("/home/ana/") + QLatin1String(name));
}

TEST(FileDrop, FinishKeepsTheAcceptedFilesInOrderAndWritesRefused) {
    struct Case {
        const char* name;
        bool refusedBefore;
        QList<QUrl> dropped;
        QList<QUrl> taken;
        bool refused;
    };
    const QUrl a = file("a.app"), b = file("b.txt"), c = file("c.app");
    const Case cases[] = {
        {"two of three", false, {a, b, c}, {a, c}, false},
        {"none accepted", false, {b}, {}, true},
        {"refused then accepted", true, {c}, {c}, false},
        {"nothing readable", true, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QUrl> tested;
        std::vector<QList<QUrl>> takes;
        FileDrop drop(
            [&tested](const QUrl& url) {
                tested.push_back(url);
                return url.fileName().endsWith(QLatin1String(".app"));
            },
            [&takes](const QList<QUrl>& urls) { takes.push_back(urls); });
        // Set before the spy is attached, so that the spy counts only the write made by finish().
        drop.setRefused(c.refusedBefore);
        QSignalSpy written(&drop, &FileDrop::refusedChanged);
        drop.finish(c.dropped);
        // Each dropped URL is judged once, and a refusal does not end the pass: with a, b and c
        // dropped, c is still tested after b fails.
        EXPECT_EQ(tested.size(), static_cast<std::size_t>(c.dropped.size()));
        EXPECT_EQ(drop.refused(), c.refused);
        EXPECT_EQ(written.count(), 1) << "every drop writes it, changed or not";
        if (c.taken.isEmpty()) {
            // With nothing accepted the callback is not run at all, rather than run with an empty
            // list.
            EXPECT_TRUE(takes.empty());
        } else {
            EXPECT_EQ(takes, std::vector<QList<QUrl>>{c.taken});
        }
    }
}

TEST(FileDrop, LoadSkipsWhatIsNoLocalFile) {
    std::vector<QList<QUrl>> takes;
    // This filter accepts everything, so a URL missing from `takes` was left out by load() itself.
    FileDrop drop([](const QUrl&) { return true; },
                  [&takes](const QList<QUrl>& urls) { takes.push_back(urls); });
    drop.setRefused(true);
    drop.load({QUrl(QStringLiteral("https://example.org/logo.png")), file("a.app"),
               QUrl(QStringLiteral("data:text/plain,hello"))});
    EXPECT_EQ(takes, std::vector<QList<QUrl>>{{file("a.app")}});
    EXPECT_FALSE(drop.refused());

    takes.clear();
    drop.setRefused(true);
    // With no local file left nothing is taken, yet an earlier refusal is cleared, as in the
    // "nothing readable" row above.
    drop.load({QUrl(QStringLiteral("https://example.org/logo.png"))});
    EXPECT_TRUE(takes.empty());
    EXPECT_FALSE(drop.refused());
}

TEST(FileDrop, OnlyDragsWithALocalFileAreTaken) {
    const QUrl web(QStringLiteral("https://example.org/logo.png"));
    EXPECT_FALSE(FileDrop::carriesFiles({}));
    EXPECT_FALSE(FileDrop::carriesFiles({web}));
    EXPECT_TRUE(FileDrop::carriesFiles({web, file("a.app")}));
}

TEST(FileDrop, DashesCountInLineWidths) {
    // A dash of 6 and a gap of 5, each divided by the width: 6 / 2 = 3 and 5 / 2 = 2.5.
    EXPECT_EQ(FileDrop::dashPattern(2), (QList<qreal>{3, 2.5}));
    // 5 / 1.5 has no exact value, so the entries are multiplied back by the width and compared
    // with a tolerance.
    const auto thin = FileDrop::dashPattern(1.5);
    EXPECT_DOUBLE_EQ(thin[0] * 1.5, 6);
    EXPECT_DOUBLE_EQ(thin[1] * 1.5, 5);
}

}  // namespace
