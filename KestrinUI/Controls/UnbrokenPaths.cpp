#include "KestrinUI/Controls/UnbrokenPaths.h"

namespace kestrin::ui {
namespace {

constexpr QChar wordJoiner(0x2060);

}  // namespace

QString UnbrokenPaths::shown(const QString& text) {
    QString out;
    out.reserve(text.size() + text.count(QLatin1Char('/')));
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        // A space after it is a break the sentence wants; a joiner before one would hold nothing.
        if (text[i] == QLatin1Char('/') && i + 1 < text.size() && !text[i + 1].isSpace()) out += wordJoiner;
    }
    return out;
}

QString UnbrokenPaths::copied(const QString& shown) {
    QString out = shown;
    out.remove(wordJoiner);
    return out;
}

}  // namespace kestrin::ui
