#pragma once
#include <QtQml/qqml.h>
#include <QObject>
#include <QString>
#include <QVariant>

namespace kestrin::ui {

// One area of a tool window's flow as its sidebar tile shows it. `busy` is an AreaBusy or undefined
// (idle); `count` a number or undefined; `countSpoken` is read only while the count is at least
// 1; every change of `bumps` bumps the tile once.
class FlowArea {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QVariant busy MEMBER busy CONSTANT)
    Q_PROPERTY(QVariant count MEMBER count CONSTANT)
    Q_PROPERTY(QString countSpoken MEMBER countSpoken CONSTANT)
    Q_PROPERTY(qint64 bumps MEMBER bumps CONSTANT)

public:
    QString id;
    QString title;
    QString symbol;
    QVariant busy;
    QVariant count;
    QString countSpoken;
    qint64 bumps = 0;

    friend bool operator==(const FlowArea&, const FlowArea&) = default;
};

// Areas in QML: `FlowArea.make(id, title, symbol, busy, count, countSpoken, bumps)`.
class FlowAreas : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FlowArea)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE kestrin::ui::FlowArea make(const QString& id, const QString& title, const QString& symbol,
                                           const QVariant& busy, const QVariant& count,
                                           const QString& countSpoken, qint64 bumps) const {
        return {id, title, symbol, busy, count, countSpoken, bumps};
    }
};

// Makes `FlowArea` a value type QML can hold and hand back.
struct FlowAreaValue {
    Q_GADGET
    QML_FOREIGN(kestrin::ui::FlowArea)
    QML_VALUE_TYPE(flowArea)
};

}  // namespace kestrin::ui
