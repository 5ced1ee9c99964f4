/*
 * Owns one menu tree and replaces it whole when the name, the help flag or the calls change. The
 * application's changes never touch that tree; they are merged into a fresh list at each read of
 * merged.
 */
#include "KestrinUI/Menus/StandardMenuModel.h"

#include "KestrinUI/Menus/MenuMerge.h"
#include "KestrinUI/Menus/StandardMenus.h"
#include "KestrinUI/Services/LiveMacCalls.h"

namespace kestrin::ui {
StandardMenuModel::StandardMenuModel(QObject* parent) : QObject(parent) {
    // Gives tree_ a value from the start; menus and merged dereference it unchecked.
    rebuild();
}

void StandardMenuModel::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    rebuild();
}

void StandardMenuModel::setHasHelp(bool hasHelp) {
    if (hasHelp == hasHelp_) return;
    hasHelp_ = hasHelp;
    rebuild();
}

void StandardMenuModel::setCalls(MacCallsHandle* calls) {
    if (calls == calls_) return;
    calls_ = calls;
    rebuild();
}

QList<QObject*> StandardMenuModel::menus() const {
    QList<QObject*> menus;
    for (auto* entry : tree_->entries()) menus << entry;
    return menus;
}

void StandardMenuModel::setChanges(const QVariantList& changes) {
    // No rebuild is needed, so the entries QML holds stay valid.
    changes_ = changes;
    emit menusChanged();
}

QVariantList StandardMenuModel::merged() const {
    return MenuMerge::forQml(MenuMerge::merge(tree_->entries(), changes_));
}

void StandardMenuModel::rebuild() {
    // calls_ turns null when its handle is destroyed, and the next rebuild then uses the live
    // calls.
    const auto& calls = calls_ ? calls_->calls() : LiveMacCalls::shared();
    std::optional<std::function<void()>> help;
    if (hasHelp_) help = [this] { emit helpRequested(); };
    // QML may hold the entries being replaced until it has rebuilt its menus.
    if (tree_) tree_->deleteLater();
    tree_ = StandardMenus::mainMenu(
                name_, [this] { emit settingsRequested(); }, help, calls, [this] { emit aboutRequested(); })
                .release();
    // Takes over the ownership that release gave up. This must precede the signal, whose listeners
    // read the new tree.
    tree_->setParent(this);
    emit menusChanged();
}

}  // namespace kestrin::ui
