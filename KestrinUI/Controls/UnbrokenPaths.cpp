#include "KestrinUI/Controls/UnbrokenPaths.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace kestrin::ui {
namespace {

constexpr QChar wordJoiner(0x2060);
constexpr QChar zeroWidthSpace(0x200B);
constexpr QChar slash(u'/');

// `run`, a path, with a break allowed, when `breaksAfterSlashes`, after each "/" that ends a name
// and that more of the path follows ("/home/ana/" breaks after "home/", not after the root's "/";
// "https://" stays whole), and nowhere else.
QString joined(const QString& run, bool breaksAfterSlashes) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, run);
    QString out;
    out.reserve(2 * run.size());
    bool afterName = false;
    for (qsizetype i = 0; i < run.size(); ++i) {
        out += run[i];
        const bool endsName = run[i] == slash && afterName;
        afterName = run[i] == slash ? false : afterName || run[i].isLetterOrNumber();
        if (i + 1 == run.size()) break;
        breaks.setPosition(i + 1);
        const bool breakable = breaks.isAtBoundary();
        if (breaksAfterSlashes && endsName && run[i + 1] != slash) {
            if (!breakable) out += zeroWidthSpace;
        } else if (breakable) {
            out += wordJoiner;
        }
    }
    return out;
}

}  // namespace

QString UnbrokenPaths::shown(const QString& text, const QFont& font, qreal width) {
    const QFontMetricsF metrics(font);
    QString out;
    out.reserve(2 * text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        if (text[at].isSpace()) {
            out += text[at++];
            continue;
        }
        auto end = at;
        while (end < text.size() && !text[end].isSpace()) ++end;
        const auto run = text.mid(at, end - at);
        out += run.contains(slash) ? joined(run, metrics.horizontalAdvance(run) > width) : run;
        at = end;
    }
    return out;
}

QString UnbrokenPaths::copied(const QString& shown) {
    QString out = shown;
    out.remove(wordJoiner);
    out.remove(zeroWidthSpace);
    return out;
}

}  // namespace kestrin::ui
