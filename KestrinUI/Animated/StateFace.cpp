/*
 * Turns a state face's kind into the text QML reads as its name; the empty string after the switch
 * answers only a value outside the enumerators.
 */
#include "KestrinUI/Animated/StateFace.h"

namespace kestrin::ui {

QString StateFace::name() const {
    switch (kind_) {
        case Kind::found:
            return QStringLiteral("found");
        case Kind::waiting:
            return QStringLiteral("waiting");
        case Kind::working:
            return QStringLiteral("working");
        case Kind::done:
            return QStringLiteral("done");
        case Kind::needsAction:
            return QStringLiteral("needsAction");
        case Kind::off:
            return QStringLiteral("off");
    }
    return {};
}

}  // namespace kestrin::ui
