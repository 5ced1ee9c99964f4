#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <chrono>
#include <functional>

namespace kestrin::ui {

// The Copy button's check mark: on at a press, off 1.5 s later. Every press starts a reset of its
// own and none is cancelled, so after two quick presses the mark goes 1.5 s after the first.
class CopiedFlag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    // Runs the action once after the delay, on the main thread.
    using Schedule = std::function<void(std::chrono::milliseconds delay, std::function<void()> action)>;
    static constexpr std::chrono::milliseconds resetAfter{1500};

    // The live schedule is a single-shot timer of this object.
    explicit CopiedFlag(QObject* parent = nullptr);
    void setSchedule(Schedule schedule) { schedule_ = std::move(schedule); }

    bool copied() const { return copied_; }
    Q_INVOKABLE void press();

signals:
    void copiedChanged();

private:
    void set(bool copied);
    Schedule schedule_;
    bool copied_ = false;
};

}  // namespace kestrin::ui
