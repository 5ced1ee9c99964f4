/*
 * Holds a flat list of cards, each stored with the view computed from it, and serves both to Qt
 * views through roles. refresh() either rebuilds the whole list or updates single rows in place,
 * and setScanned() switches viewOf() from a bare view to the full one. Both recompute the stored
 * views, so data() only reads.
 */
#include "Porvalis/Model/CardTable.h"

#include <algorithm>
#include <utility>

#include "KestrinUI/Core/QtText.h"
#include "PorvalisCore/Cards/CardLogic.h"

namespace porvalis {

CardTable::CardTable(std::string supportEmail, QObject* parent)
    : QAbstractListModel(parent), supportEmail_(std::move(supportEmail)) {}

void CardTable::refresh(const std::vector<CardInput>& cards) {
    // Lists of different length compare unequal too, so past this check cards and rows_ match
    // index by index. Ids A, B turning into B, A count as a change and reset the list.
    const bool sameIds = std::ranges::equal(
        cards, rows_, [](const CardInput& card, const Row& row) { return card.row.id == row.card.row.id; });
    if (!sameIds) {
        beginResetModel();
        rows_.clear();
        index_.clear();
        for (const auto& card : cards) {
            // Runs before the push_back, so the size is the position the new row will get. For a
            // repeated id, emplace keeps the first row.
            index_.emplace(card.row.id, static_cast<int>(rows_.size()));
            rows_.push_back({card, viewOf(card)});
        }
        endResetModel();
        return;
    }
    for (std::size_t at = 0; at < cards.size(); ++at) {
        auto& row = rows_[at];
        // Leaves the row's view alone and sends no signal. If only the third of five cards
        // differs, one dataChanged for row 2 goes out.
        if (row.card == cards[at]) continue;
        row.card = cards[at];
        row.view = viewOf(row.card);
        const auto changed = index(static_cast<int>(at));
        emit dataChanged(changed, changed);
    }
}

void CardTable::setScanned() {
    if (scanned_) return;
    scanned_ = true;
    // The flag is set first, since viewOf() reads it; the views stored until now were made without
    // state.
    for (auto& row : rows_) row.view = viewOf(row.card);
    // An empty list has no first or last index to announce.
    if (!rows_.empty()) emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
}

CardView CardTable::viewOf(const CardInput& card) const {
    if (scanned_) return CardLogic::view(card, supportEmail_);
    CardView view;
    view.accessibilityValue = card.row.line;
    return view;
}

int CardTable::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CardTable::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const auto& [card, view] = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case AppId:
            return kestrin::ui::qtText(card.row.id);
        case Name:
        case Qt::DisplayRole:
            return kestrin::ui::qtText(card.row.name);
        case AccentName:
            return kestrin::ui::qtText(card.row.accent);
        case InstalledPath:
            return card.installed ? kestrin::ui::qtText(card.installed->url.string()) : QString();
        case StateLine:
            return kestrin::ui::qtText(view.stateLine);
        case Warning:
            return view.warning;
        case ShowsMenu:
            return view.showsMenu;
        case Managed:
            return card.isManaged();
        case AccessibilityValue:
            return kestrin::ui::qtText(view.accessibilityValue);
        default:
            return {};
    }
}

QHash<int, QByteArray> CardTable::roleNames() const {
    return {{AppId, "appId"},
            {Name, "name"},
            {AccentName, "accentName"},
            {InstalledPath, "installedPath"},
            {StateLine, "stateLine"},
            {Warning, "warning"},
            {ShowsMenu, "showsMenu"},
            {Managed, "managed"},
            {AccessibilityValue, "accessibilityValue"}};
}

int CardTable::rowOf(const std::string& id) const {
    // Test for -1 before calling card() or view(): cast to size_t it becomes a huge index, and
    // at() throws.
    const auto found = index_.find(id);
    return found == index_.end() ? -1 : found->second;
}

}  // namespace porvalis
