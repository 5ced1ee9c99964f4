#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>

class QQmlEngine;
class QJSEngine;
class QWindow;

namespace kestrin::ui {

// The one colour panel the process shares: a non-modal colour dialog of Qt Quick Dialogs, made
// on first use in the engine of its first caller. The dialog publishes a colour when the user
// accepts it (not while dragging): `picked` fires then. Main thread only.
class ColorPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool showsAlpha READ showsAlpha WRITE setShowsAlpha NOTIFY showsAlphaChanged)

public:
    static ColorPanel& shared();
    static ColorPanel* create(QQmlEngine*, QJSEngine*);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool showsAlpha() const { return showsAlpha_; }
    void setShowsAlpha(bool shows);
    // Brings the panel up near `near`'s window (any item or window, or none).
    void orderFront(QObject* near);
    // The user accepted `color` in the panel.
    Q_INVOKABLE void pick(const QColor& color);
    // How many times the panel was brought up.
    int fronted() const { return fronted_; }

signals:
    void colorChanged();
    void showsAlphaChanged();
    void picked(const QColor& color);

protected:
    // Only `shared` and test panels are made: QML must not make a second panel (an inherited
    // constructor would stay public).
    explicit ColorPanel(QObject* parent = nullptr) : QObject(parent) {}

    // Shows the dialog; a test panel only counts.
    virtual void present(QObject* near);

private slots:
    void dialogAccepted();

private:
    QPointer<QObject> dialog_;
    QColor color_ = Qt::white;
    bool showsAlpha_ = false;
    int fronted_ = 0;
};

}  // namespace kestrin::ui
