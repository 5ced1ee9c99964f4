#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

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
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Letters typed closer together than this extend the typed prefix.
    static constexpr std::chrono::milliseconds typingPause{1000};

    explicit GridKeys(QObject* parent = nullptr);

    QObject* model() const;
    void setModel(QObject* model);
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // A key press or repeat, by its Qt key and text; true when handled, false when it goes on.
    Q_INVOKABLE bool press(int key, const QString& text);

signals:
    void modelChanged();
    void columnsChanged();

private:
    bool typeAhead(const QString& text);

    QPointer<PorvalisModel> model_;
    QMetaObject::Connection filter_;
    Clock clock_;
    int columns_ = 3;
    QString typed_;
    std::optional<std::chrono::steady_clock::time_point> typedAt_;  // none: the distant past
};

}  // namespace porvalis
