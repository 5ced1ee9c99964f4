#pragma once
#include <QObject>
#include <QString>

#include "KestrinKit/Colors/AccentPair.h"
#include "KestrinUI/Core/Appearance.h"

namespace kestrin::ui {

// An application's accent: a gradient from `top` to `bottom` and an `ink` for text in its hue, each
// at opacity 1 and picked by appearance. Two accents are equal when their names are, so putting a
// same-named accent in place of another is no change. Needs only Qt Core.
class Accent {
    Q_GADGET
    Q_PROPERTY(QString name READ qmlName CONSTANT)

public:
    // The family's default accent, the first of the accent table (orvey), not pearl.
    Accent();
    explicit Accent(AccentPair pair);
    static Accent forPair(const AccentPair& pair) { return Accent(pair); }

    const AccentPair& pair() const { return pair_; }
    const std::string& name() const { return pair_.name; }
    std::uint32_t top(Appearance appearance) const;
    std::uint32_t bottom(Appearance appearance) const;
    std::uint32_t ink(Appearance appearance) const;

    friend bool operator==(const Accent& a, const Accent& b) { return a.pair_.name == b.pair_.name; }

private:
    QString qmlName() const { return QString::fromStdString(pair_.name); }
    const AccentPair::Stops& stops(Appearance appearance) const;

    AccentPair pair_;
};

}  // namespace kestrin::ui
