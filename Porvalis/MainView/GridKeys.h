#pragma once
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "KestrinUI/Core/Scheduler.h"
#include "Porvalis/Bridge/ModelBridge.h"

namespace porvalis {

// The card grid's keys over the cards the filter shows; the selection is the model's
// `focusedCard`, never the system focus, and moving it never scrolls. Arrows move it by
// `GridLogic::move` over `columns`; Return opens the selected card's page and Space runs its main
// action (left to other handlers while nothing is selected); letters typed within a second of each
// other select the first name they begin. A change of the model's filter clears the selection.
// Main thread.
class GridKeys : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int columns MEMBER columns_ NOTIFY columnsChanged)

public:
    // Letters typed closer together than this extend the typed prefix.
    static constexpr std::chrono::milliseconds typingPause{1000};

    // The typing pause runs on the shared live scheduler until one is set.
    explicit GridKeys(QObject* parent = nullptr);
    ~GridKeys() override;

    void setScheduler(std::shared_ptr<kestrin::ui::Scheduler> scheduler) {
        scheduler_ = std::move(scheduler);
    }

    // A key press or repeat, by its Qt key and text; true when handled, false when it goes on.
    Q_INVOKABLE bool press(int key, const QString& text);
    // The keyboard comes to the grid from Tab: the first card shown is selected unless the
    // selection is among those shown, so the grid's focus shows where its keys act.
    Q_INVOKABLE void enter();

signals:
    void columnsChanged();

private:
    bool typeAhead(const QString& text);

    std::shared_ptr<kestrin::ui::Scheduler> scheduler_;
    int columns_ = 3;
    // Cleared once a typing pause passes after the last letter.
    QString typed_;
    std::optional<kestrin::ui::Scheduler::Handle> pause_;
};

}  // namespace porvalis
