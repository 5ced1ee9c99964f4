#pragma once
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QVariantList>

#include "Porvalis/Bridge/ModelBridge.h"
#include "Porvalis/Confirmations/ConfirmationContent.h"

namespace porvalis {

// The model's pending confirmation as the dialog shows it, and what its buttons do. Main thread.
class ConfirmationCalls : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    // True exactly while the model holds a confirmation.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // "remove-<id>", "update-<id>", "update-all"; empty while none is pending.
    Q_PROPERTY(QString confirmId READ confirmId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // [{label, role}] in the order shown; role is "destructive", "cancel" or "".
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)

public:
    explicit ConfirmationCalls(QObject* parent = nullptr);

    bool shown() const;
    QString confirmId() const;
    QString title() const;
    QString message() const;
    QVariantList buttons() const;

    // Ends the confirmation and starts what button `index` stands for; removal and the single
    // update are queued, so the press returns first.
    Q_INVOKABLE void choose(int index);
    // Ends the confirmation without starting anything (Escape).
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    void rebuild();

    std::optional<ConfirmationContent> content_;
};

}  // namespace porvalis
