#pragma once
#include <QAbstractListModel>
#include <string>
#include <unordered_map>
#include <vector>

#include "PorvalisCore/Cards/CardInput.h"
#include "PorvalisCore/Cards/CardView.h"

namespace porvalis {

// The model's cards as a list for the views, in the model's order: each row's card and card view
// are computed once per refresh and the roles read from them. A refresh with the same ids in the
// same order announces only the rows whose card changed; any other change of the ids resets the
// list. Until the installed copies are known (setScanned), a row's view tells no state: no state
// line, control, warning or menu, so that no frame claims an installed app is not installed.
// Main thread.
class CardTable final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        AppId = Qt::UserRole + 1,
        Name,
        AccentName,
        InstalledPath,
        StateLine,
        Warning,
        ShowsMenu,
        Managed,
        AccessibilityValue,
    };

    // Card views name `supportEmail` in their failure texts.
    explicit CardTable(std::string supportEmail, QObject* parent = nullptr);

    void refresh(const std::vector<CardInput>& cards);
    // The installed copies are known from now on: every row's view tells its state, announced.
    void setScanned();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of the card of `id`, or -1.
    int rowOf(const std::string& id) const;
    // A row's card and card view; `row` must be in range.
    const CardInput& card(int row) const { return rows_.at(static_cast<std::size_t>(row)).card; }
    const CardView& view(int row) const { return rows_.at(static_cast<std::size_t>(row)).view; }

private:
    struct Row {
        CardInput card;
        CardView view;
    };

    CardView viewOf(const CardInput& card) const;

    std::string supportEmail_;
    bool scanned_ = false;
    std::vector<Row> rows_;
    std::unordered_map<std::string, int> index_;
};

}  // namespace porvalis
