#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>

#include "Porvalis/Pieces/RingLayers.h"

namespace porvalis {

// The track, the determinate or still arc and the stop mark of a progress ring, painted: Qt 6.4's
// shapes cannot stroke with a gradient. The turning arc and the glow are QML's (ProgressRingView).
// `shown` is the fraction as drawn, which QML springs towards `fraction`.
class ProgressRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant fraction READ fraction WRITE setFraction NOTIFY layersChanged)
    Q_PROPERTY(bool stoppable READ stoppable WRITE setStoppable NOTIFY layersChanged)
    Q_PROPERTY(bool offscreen READ offscreen WRITE setOffscreen NOTIFY layersChanged)
    Q_PROPERTY(double shown READ shown WRITE setShown NOTIFY shownChanged)
    // Paints the arc alone, without the track and the stop mark: the source of the arc's glow.
    Q_PROPERTY(bool arcOnly READ arcOnly WRITE setArcOnly NOTIFY layersChanged)
    Q_PROPERTY(QString progress READ progress NOTIFY layersChanged)
    Q_PROPERTY(bool glow READ glow NOTIFY layersChanged)
    Q_PROPERTY(QColor trackColor MEMBER trackColor_ WRITE setTrackColor)
    Q_PROPERTY(QColor accentTop MEMBER accentTop_ WRITE setAccentTop)
    Q_PROPERTY(QColor accentBottom MEMBER accentBottom_ WRITE setAccentBottom)
    Q_PROPERTY(QColor stopColor MEMBER stopColor_ WRITE setStopColor)

public:
    explicit ProgressRing(QQuickItem* parent = nullptr);

    QVariant fraction() const;
    void setFraction(const QVariant& fraction);
    bool stoppable() const { return stoppable_; }
    void setStoppable(bool stoppable);
    bool offscreen() const { return offscreen_; }
    void setOffscreen(bool offscreen);
    double shown() const { return shown_; }
    void setShown(double shown);
    bool arcOnly() const { return arcOnly_; }
    void setArcOnly(bool arcOnly);
    // "none", "arc", "stillArc" or "spinner".
    QString progress() const;
    bool glow() const { return ringLook().glow; }
    void setTrackColor(const QColor& color);
    void setAccentTop(const QColor& color);
    void setAccentBottom(const QColor& color);
    void setStopColor(const QColor& color);

    RingLayers ringLook() const;
    void paint(QPainter* painter) override;

signals:
    void layersChanged();
    void shownChanged();

private:
    std::optional<double> fraction_;
    bool stoppable_ = false;
    bool offscreen_ = false;
    double shown_ = 0;
    bool arcOnly_ = false;
    QColor trackColor_;
    QColor accentTop_;
    QColor accentBottom_;
    QColor stopColor_;
};

}  // namespace porvalis
