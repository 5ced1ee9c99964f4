#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

namespace kestrin::ui {

class GrowsScope;

// `Grows.id: "card-3"` on an item inside a `GrowsScope`: the item grows from the last frame of a
// gone item with the same id when it shows (see `GrowsScope`). Reduced motion: nothing.
class Grows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Grows is an attached type")
    QML_ATTACHED(Grows)
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)

public:
    explicit Grows(QObject* owner);
    static Grows* qmlAttachedProperties(QObject* owner) { return new Grows(owner); }

    QString id() const { return id_; }
    void setId(const QString& id);

signals:
    void idChanged();

private:
    void arriveSoon();
    void arrive();
    void moved();

    QPointer<QQuickItem> item_;
    QString id_;
    bool applied_ = false;
    bool pending_ = false;
};

}  // namespace kestrin::ui
