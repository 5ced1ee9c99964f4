/*
 * Exposes an application's identity, product details, accent and version as properties that QML
 * can read but not set. They are declared CONSTANT and have no change signal, so bindings are not
 * told of a later change in the context.
 */
#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

#include "KestrinUI/Core/AppContext.h"

namespace kestrin::ui {

// A read-only view of an AppContext for QML; the application hands one to its views.
class AppContextView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes its context")
    Q_PROPERTY(QString bundleId READ bundleId CONSTANT)
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString boxName READ boxName CONSTANT)
    Q_PROPERTY(qint64 boxCount READ boxCount CONSTANT)
    Q_PROPERTY(kestrin::ui::Accent accent READ accent CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString build READ build CONSTANT)

public:
    // The context must not be null, as the getters dereference it without a check.
    explicit AppContextView(std::shared_ptr<const AppContext> context, QObject* parent = nullptr);

    QString bundleId() const;
    QString productName() const;
    QString boxName() const;
    qint64 boxCount() const;
    Accent accent() const;
    QString version() const;
    QString build() const;

private:
    // Shared ownership keeps the context alive for as long as the view exists.
    std::shared_ptr<const AppContext> context_;
};

}  // namespace kestrin::ui
