#pragma once
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>

#include "KestrinUI/Animated/LoopLayerView.h"

namespace kestrin::ui {

// When the breathing shape breathes: each new value of `play` (and the first one) gives `view`
// its `stopsAfter` and puts `animation` on as its loop anew, which starts a breath period of
// `stopsAfter` seconds; the same value again changes nothing, so a running period is not cut.
class BreathRule : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int play READ play WRITE setPlay NOTIFY playChanged)
    Q_PROPERTY(QVariant stopsAfter READ stopsAfter WRITE setStopsAfter NOTIFY stopsAfterChanged)
    Q_PROPERTY(kestrin::ui::LoopLayerView* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QObject* animation READ animation WRITE setAnimation NOTIFY viewChanged)

public:
    // Whether `play` begins a new period after `played` (none before the first).
    static bool starts(std::optional<int> played, int play) { return played != play; }

    using QObject::QObject;

    int play() const { return play_; }
    void setPlay(int play);
    QVariant stopsAfter() const { return stopsAfter_; }
    void setStopsAfter(const QVariant& seconds);
    LoopLayerView* view() const { return view_; }
    void setView(LoopLayerView* view);
    QObject* animation() const { return animation_; }
    void setAnimation(QObject* animation);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void playChanged();
    void stopsAfterChanged();
    void viewChanged();
    // A breath period began.
    void started();

private:
    void update();

    int play_ = 0;
    QVariant stopsAfter_;
    std::optional<int> played_;
    QPointer<LoopLayerView> view_;
    QPointer<QObject> animation_;
    bool complete_ = false;
};

}  // namespace kestrin::ui
