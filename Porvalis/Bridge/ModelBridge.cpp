/*
 * Connects a bridge to whichever model it currently has. follow() and followCard() connect nothing
 * themselves: they store a recipe in `followers_`, which setModel() replays on each new model. A
 * follower added after setModel() therefore stays idle until the next model, which is why they
 * belong in the constructor.
 */
#include "Porvalis/Bridge/ModelBridge.h"

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

ModelBridge::ModelBridge(QObject* parent) : QObject(parent) {}

void ModelBridge::setModel(PorvalisModel* model) {
    if (model == model_) return;
    // Without this the old model, if still alive, would go on triggering refreshes meant for the
    // new one.
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    model_ = model;
    if (model) {
        for (const auto& follower : followers_) connections_ += follower.connect(*model);
    }
    emit modelChanged();
    // Runs for a null model too, so a refresh must cope with having none; that is how a view gets
    // emptied.
    for (const auto& follower : followers_) {
        if (follower.onNewModel) follower.onNewModel();
    }
}

void ModelBridge::follow(std::initializer_list<ModelSignal> changes, std::function<void()> refresh,
                         OnNewModel onNew) {
    // The signals are copied into a vector because an initializer_list's array doesn't outlive the
    // call, while this lambda runs again for later models.
    followers_.push_back({[this, changes = std::vector<ModelSignal>(changes), refresh](PorvalisModel& model) {
                              QList<QMetaObject::Connection> made;
                              for (const auto signal : changes)
                                  made.append(connect(&model, signal, this, refresh));
                              return made;
                          },
                          onNew == OnNewModel::run ? refresh : nullptr});
}

void ModelBridge::followCard(std::function<int()> row, std::function<void()> changed,
                             std::function<void()> reset) {
    followers_.push_back(
        {[this, row = std::move(row), changed = std::move(changed), reset](PorvalisModel& model) {
             const auto* table = &model.cardTable();
             return QList<QMetaObject::Connection>{
                 connect(table, &CardTable::dataChanged, this,
                         [row, changed](const QModelIndex& first, const QModelIndex& last) {
                             // The row is asked for when the signal arrives, so a bridge may
                             // switch to another card without reconnecting. With rows 2 to 4
                             // changed, row 3 runs `changed`; -1 lies below any valid first row
                             // and never matches.
                             const auto at = row();
                             if (at >= first.row() && at <= last.row()) changed();
                         }),
                 connect(table, &CardTable::modelReset, this, reset)};
         },
         reset});
}

}  // namespace porvalis
