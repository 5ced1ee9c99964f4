#pragma once
#include <QObject>
#include <QString>

namespace kestrin::ui {

// One of the six faces of a state badge: a count, or waiting, working, done, needing action, off.
class StateFace {
    Q_GADGET
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum class Kind { found, waiting, working, done, needsAction, off };

    StateFace() = default;
    static StateFace found(int count) { return {Kind::found, count}; }
    static StateFace waiting() { return {Kind::waiting}; }
    static StateFace working() { return {Kind::working}; }
    static StateFace done() { return {Kind::done}; }
    static StateFace needsAction() { return {Kind::needsAction}; }
    static StateFace off() { return {Kind::off}; }

    Kind kind() const { return kind_; }
    // "found", "waiting", "working", "done", "needsAction" or "off".
    QString name() const;
    // The count of `found`, else 0.
    int count() const { return count_; }

    friend bool operator==(const StateFace&, const StateFace&) = default;

private:
    StateFace(Kind kind, int count = 0) : kind_(kind), count_(count) {}

    Kind kind_ = Kind::waiting;
    int count_ = 0;
};

}  // namespace kestrin::ui
