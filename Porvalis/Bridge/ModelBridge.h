#pragma once
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <vector>

namespace porvalis {

class PorvalisModel;

// What every bridge between the application model and a view shares: the typed `model` property
// and one way to follow the model. A bridge declares what it follows once, in its constructor; a
// new model drops the old model's connections, makes the declared ones on the new model (none
// without one), announces `modelChanged`, then runs each follower that reads the model, in the
// order declared, so the view reads the new model at once. Main thread.
class ModelBridge : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("Porvalis/Model/PorvalisModel.h")
    Q_PROPERTY(porvalis::PorvalisModel* model READ model WRITE setModel NOTIFY modelChanged)

public:
    PorvalisModel* model() const { return model_.data(); }
    void setModel(PorvalisModel* model);

signals:
    void modelChanged();

protected:
    using ModelSignal = void (PorvalisModel::*)();
    // Whether a follower also runs once for a new model (a reading of it), or waits for the model's
    // signals (an action on the model, or a reading another follower already makes for a new model).
    enum class OnNewModel { run, wait };

    explicit ModelBridge(QObject* parent = nullptr);

    // Runs `refresh` on each of the model's `changes`, and for a new model as `onNew` says.
    void follow(std::initializer_list<ModelSignal> changes, std::function<void()> refresh,
                OnNewModel onNew = OnNewModel::run);
    // Follows one card of the model's card table: `changed` runs when the table changes the row
    // `row()` names (-1: none), `reset` when the table is reset and once for a new model.
    void followCard(std::function<int()> row, std::function<void()> changed, std::function<void()> reset);

private:
    struct Follower {
        std::function<QList<QMetaObject::Connection>(PorvalisModel&)> connect;
        std::function<void()> onNewModel;  // empty: waits for the signals
    };

    QPointer<PorvalisModel> model_;
    std::vector<Follower> followers_;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace porvalis
