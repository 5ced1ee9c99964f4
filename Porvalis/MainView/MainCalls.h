#pragma once
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QUrl>
#include <optional>

#include "KestrinUI/Services/MacCallsHandle.h"
#include "Porvalis/Bridge/ModelBridge.h"

namespace porvalis {

// The main window's system calls: the model's `system.mac` as a handle the view puts into the
// environment, so every link below it opens there, once. Catalog URLs reach links unchecked, so
// only what the kit's live `open` would open goes on (https, and mail to the support address
// alone); anything else is logged by its scheme and dropped, also in front of a test's record.
// Main thread.
class MainCalls : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    // Null without a model.
    Q_PROPERTY(kestrin::ui::MacCallsHandle* calls READ calls NOTIFY callsChanged)

public:
    explicit MainCalls(QObject* parent = nullptr);

    // Whether a link may be handed to the system: https with a host, or a mail link to
    // `supportAddress` alone.
    static bool mayOpen(const QUrl& url, const std::optional<QString>& supportAddress);

    kestrin::ui::MacCallsHandle* calls() const { return handle_; }

signals:
    void callsChanged();

private:
    // A handle over the model's calls, with only what `mayOpen` allows going on to `open`.
    void rebuild();

    QPointer<kestrin::ui::MacCallsHandle> handle_;
};

}  // namespace porvalis
