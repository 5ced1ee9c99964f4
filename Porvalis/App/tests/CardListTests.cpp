#include "Porvalis/App/CardList.h"

#include <gmock/gmock.h>

#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis {
namespace {

class CardListTest : public test::ModelTest {};

std::vector<std::pair<QString, QString>> rowsOf(const CardList& list) {
    std::vector<std::pair<QString, QString>> rows;
    for (int row = 0; row < list.rowCount(); ++row) {
        const auto index = list.index(row);
        rows.emplace_back(list.data(index, CardList::AppId).toString(),
                          list.data(index, CardList::Name).toString());
    }
    return rows;
}

TEST_F(CardListTest, ListsTheCardsAndFollowsTheirRebuild) {
    shipped = [] { return test::catalogOf({"com.quellmark.kestrin.alpha", "com.quellmark.kestrin.beta"}); };
    auto model = makeModel();
    CardList list;
    EXPECT_EQ(list.rowCount(), 0);
    list.setSource(model.get());
    using Rows = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(rowsOf(list),
              (Rows{{"com.quellmark.kestrin.alpha", "alpha"}, {"com.quellmark.kestrin.beta", "beta"}}));

    ModelAccess::setCatalog(*model, test::catalogOf({"com.quellmark.kestrin.gamma"}));
    model->rebuildCards();
    EXPECT_EQ(rowsOf(list), (Rows{{"com.quellmark.kestrin.gamma", "gamma"}}));

    list.setSource(nullptr);
    EXPECT_EQ(list.rowCount(), 0);
    const auto names = list.roleNames();
    EXPECT_EQ(names.value(CardList::AppId), "appId");
    EXPECT_EQ(names.value(CardList::Name), "name");
}

}  // namespace
}  // namespace porvalis
