#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <chrono>
#include <memory>

#include "KestrinUI/Core/Scheduler.h"

namespace kestrin::ui {

// The Copy button's check mark: on at a press, off 1.5 s later. Every press starts a reset of its
// own and none is cancelled, so after two quick presses the mark goes 1.5 s after the first.
class CopiedFlag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    static constexpr std::chrono::milliseconds resetAfter{1500};

    // The clock is the shared live scheduler until set.
    explicit CopiedFlag(QObject* parent = nullptr);
    void setScheduler(std::shared_ptr<Scheduler> scheduler) { scheduler_ = std::move(scheduler); }

    bool copied() const { return copied_; }
    Q_INVOKABLE void press();

signals:
    void copiedChanged();

private:
    void set(bool copied);
    std::shared_ptr<Scheduler> scheduler_;
    bool copied_ = false;
};

}  // namespace kestrin::ui
