#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>

namespace kestrin::ui {

// The picker's picture of one screen: the dimming with the selection cut out, the selection's
// frame in the accent and white, its size badge, and the hint while asked.
class SelectionCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QRectF selection READ selection WRITE setSelection RESET clearSelection NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY lookChanged)
    Q_PROPERTY(QString hint READ hint WRITE setHint NOTIFY lookChanged)
    Q_PROPERTY(bool showsHint READ showsHint WRITE setShowsHint NOTIFY lookChanged)

public:
    explicit SelectionCanvas(QQuickItem* parent = nullptr);

    QRectF selection() const { return selection_.value_or(QRectF()); }
    bool hasSelection() const { return selection_.has_value(); }
    void setSelection(const QRectF& selection);
    void clearSelection();
    QColor accent() const { return accent_; }
    void setAccent(const QColor& accent);
    QString hint() const { return hint_; }
    void setHint(const QString& hint);
    bool showsHint() const { return showsHint_; }
    void setShowsHint(bool shows);

    void paint(QPainter* painter) override;

signals:
    void selectionChanged();
    void lookChanged();

private:
    std::optional<QRectF> selection_;
    QColor accent_;
    QString hint_;
    bool showsHint_ = false;
};

}  // namespace kestrin::ui
