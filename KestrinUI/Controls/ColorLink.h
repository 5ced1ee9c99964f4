#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "KestrinUI/Controls/ColorPanel.h"

namespace kestrin::ui {

// A colour well's connection to the shared colour panel. Opening makes the link the current one
// (a weak, process-wide reference), sets the panel's alpha option and colour and brings it up;
// the link connects to the panel once, and a panel colour reaches `picked` only while this link
// is the current one. `stop` ends the connection and, when this link is current, leaves no
// current link. Main thread only.
class ColorLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool current READ isCurrent NOTIFY currentChanged)

public:
    explicit ColorLink(QObject* parent = nullptr);
    // A link over another panel, for tests.
    explicit ColorLink(ColorPanel* panel, QObject* parent = nullptr);
    ~ColorLink() override;

    static ColorLink* current();

    bool isCurrent() const { return current() == this; }
    bool connected() const { return static_cast<bool>(token_); }

    // `near` is the well, whose window the panel comes up by.
    Q_INVOKABLE void open(const QColor& color, bool supportsOpacity, QObject* near = nullptr);
    Q_INVOKABLE void stop();

signals:
    void picked(const QColor& color);
    void currentChanged();

private:
    ColorPanel* panel_;
    QMetaObject::Connection token_;
};

}  // namespace kestrin::ui
