#pragma once
#include <QAbstractListModel>
#include <QPointer>
#include <QQmlEngine>

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

// The model's cards as a list for QML, in the model's order: roles `appId` and `name`. Follows
// the cards as they are rebuilt. `card` and `cardView` read one card for QML by id, as an empty map
// when the model has no card of that id. Main thread.
class CardList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY sourceChanged)

public:
    enum Role { AppId = Qt::UserRole + 1, Name };

    explicit CardList(QObject* parent = nullptr);

    QObject* source() const { return model_; }
    // A PorvalisModel; anything else empties the list.
    void setSource(QObject* source);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // `appId`, `name`, `installed`, `busy`, `hasUpdate`, `canInstall`, `openOnly`, `isHub`.
    Q_INVOKABLE QVariantMap card(const QString& appId) const;
    // `stateLine`, `control` (ring, install, open, update, tryAgain or none), `fraction` (a ring's,
    // when known), `stoppable`, `warning`, `showsMenu`, `detailLine` (when any), `controlLabel`,
    // `progressValue` (when any), `accessibilityValue`.
    Q_INVOKABLE QVariantMap cardView(const QString& appId) const;

signals:
    void sourceChanged();

private:
    void reload();

    QPointer<PorvalisModel> model_;
    std::vector<std::pair<QString, QString>> rows_;  // id, name
};

}  // namespace porvalis
