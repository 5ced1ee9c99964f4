#pragma once
#include <QtQml/qqmlregistration.h>
#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QObject>

namespace kestrin::ui {

// An endless loop for the kit's slow decorations (the flow stream's dashes, the breathing shape)
// that moves 30 times a second, not at the display's rate: such loops ask for 15 to 30 frames a
// second, preferring 30. `progress` runs from 0 to 1 in `duration` ms, shaped by `easing`, then
// starts again, or with `autoreverses` runs back to 0 first. `LoopLayerView` starts and stops it
// like any animation given as its `loop`; stopped, it rests at 0. Main thread only.
class SteppedLoop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY shapeChanged)
    Q_PROPERTY(bool autoreverses READ autoreverses WRITE setAutoreverses NOTIFY shapeChanged)
    Q_PROPERTY(QEasingCurve easing READ easing WRITE setEasing NOTIFY shapeChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    static constexpr int framesPerSecond = 30;

    // The progress `elapsedMs` after the start, as of the last whole frame of 1/30 s.
    static qreal progressAt(qint64 elapsedMs, int durationMs, bool autoreverses, const QEasingCurve& easing);

    explicit SteppedLoop(QObject* parent = nullptr);

    int duration() const { return duration_; }
    void setDuration(int ms);
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool autoreverses);
    QEasingCurve easing() const { return easing_; }
    void setEasing(const QEasingCurve& easing);
    qreal progress() const { return progress_; }
    bool running() const { return clock_.state() == QAbstractAnimation::Running; }

    // From progress 0, also when running.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

signals:
    void shapeChanged();
    void progressChanged();
    void runningChanged();

private:
    // Qt's animation timer, which follows the display, tells the time; the loop moves only when a
    // new frame of its own begins.
    class Clock : public QAbstractAnimation {
    public:
        explicit Clock(SteppedLoop& loop) : loop_(loop) {}
        int duration() const override { return -1; }

    protected:
        void updateCurrentTime(int currentTime) override { loop_.tick(currentTime); }

    private:
        SteppedLoop& loop_;
    };

    void tick(int elapsedMs);
    void setProgress(qreal progress);

    Clock clock_{*this};
    int duration_ = 1000;
    bool autoreverses_ = false;
    QEasingCurve easing_{QEasingCurve::Linear};
    qreal progress_ = 0;
    qint64 frame_ = -1;
};

}  // namespace kestrin::ui
