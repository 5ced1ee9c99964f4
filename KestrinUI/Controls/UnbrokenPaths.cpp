#include "KestrinUI/Controls/UnbrokenPaths.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <array>
#include <utility>

namespace kestrin::ui {
namespace {

constexpr QChar wordJoiner(0x2060);
constexpr QChar zeroWidthSpace(0x200B);
constexpr QChar slash(u'/');
constexpr QChar space(u' ');
// A space within a path, as shown: a no-break space, as Qt's layout breaks at every other space
// whatever joins it, after a word joiner, which the line breaker never puts before a space, so that
// `copied` tells it from a no-break space of the text.
const QString keptSpace = QString(wordJoiner) + QChar(0x00A0);

// The quotes the texts put around a path, English and German: opening, closing.
constexpr std::array<std::pair<QChar, QChar>, 2> quotes{
    {{QChar(0x201C), QChar(0x201D)}, {QChar(0x201E), QChar(0x201C)}}};

// The end of the run of text that starts at `at`, a character that is no space: the next space, or,
// for a path in quotes ("“/mnt/share/My Apps”"), the next space after its closing quote, as the
// spaces within belong to the path.
qsizetype runEnd(const QString& text, qsizetype at) {
    auto end = at;
    for (const auto& [open, close] : quotes) {
        if (text[at] != open || at + 1 == text.size() || text[at + 1] != slash) continue;
        if (const auto closing = text.indexOf(close, at + 2); closing > 0) end = closing;
    }
    while (end < text.size() && !text[end].isSpace()) ++end;
    return end;
}

// `run`, a path, with a break allowed, when `breaksAfterSlashes`, after each "/" that ends a name
// and that more of the path follows ("/home/ana/" breaks after "home/", not after the root's "/";
// "https://" stays whole), and nowhere else.
QString joined(const QString& run, bool breaksAfterSlashes) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, run);
    QString out;
    out.reserve(2 * run.size());
    bool afterName = false;
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (run[i] == space) {
            out += keptSpace;
        } else {
            out += run[i];
        }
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
        const auto end = runEnd(text, at);
        const auto run = text.mid(at, end - at);
        out += run.contains(slash) ? joined(run, metrics.horizontalAdvance(run) > width) : run;
        at = end;
    }
    return out;
}

QString UnbrokenPaths::copied(const QString& shown) {
    QString out = shown;
    out.replace(keptSpace, QString(space));
    out.remove(wordJoiner);
    out.remove(zeroWidthSpace);
    return out;
}

}  // namespace kestrin::ui
