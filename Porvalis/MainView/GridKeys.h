#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "KestrinUI/Core/Scheduler.h"

namespace porvalis {

class PorvalisModel;

// The card grid's keys over the cards the filter shows; the selection is the model's
// `focusedCard`, never the system focus, and moving it never scrolls. Arrows move it by
// `GridLogic::move` over `columns`; Return opens the selected card's page and Space runs its main
// action (left to other handlers while nothing is selected); letters typed within a second of each
// other select the first name they begin. A change of the model's filter clears the selection.
// Main thread.
class GridKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int columns MEMBER columns_ NOTIFY columnsChanged)

public:
    // Letters typed closer together than this extend the typed prefix.
    static constexpr std::chrono::milliseconds typingPause{1000};

    // The typing pause runs on the shared live scheduler until one is set.
    explicit GridKeys(QObject* parent = nullptr);
    ~GridKeys() override;

    QObject* model() const;
    void setModel(QObject* model);
    void setScheduler(std::shared_ptr<kestrin::ui::Scheduler> scheduler) {
        scheduler_ = std::move(scheduler);
    }

    // A key press or repeat, by its Qt key and text; true when handled, false when it goes on.
    Q_INVOKABLE bool press(int key, const QString& text);

signals:
    void modelChanged();
    void columnsChanged();

private:
    bool typeAhead(const QString& text);

    QPointer<PorvalisModel> model_;
    QMetaObject::Connection filter_;
    std::shared_ptr<kestrin::ui::Scheduler> scheduler_;
    int columns_ = 3;
    // Cleared once a typing pause passes after the last letter.
    QString typed_;
    std::optional<kestrin::ui::Scheduler::Handle> pause_;
};

}  // namespace porvalis
