/*
 * Checks that CardList shows the cards of a PorvalisModel as rows and hands out a single card by
 * id. A test puts its catalog into `shipped`, makes the model and only then connects it with
 * setSource(), so that the list is also seen without a source. Rows are read through index() and
 * data(), single cards through the meta-object.
 */
#include "Porvalis/App/CardList.h"

#include <gmock/gmock.h>

#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis {
namespace {

class CardListTest : public test::ModelTest {};

// Collects id and name of each row in list order, so one comparison covers the row count, the
// order and both roles.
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

    // The list is not given its source again: after rebuildCards() the one new row must have
    // replaced the two old ones.
    ModelAccess::setCatalog(*model, test::catalogOf({"com.quellmark.kestrin.gamma"}));
    model->rebuildCards();
    EXPECT_EQ(rowsOf(list), (Rows{{"com.quellmark.kestrin.gamma", "gamma"}}));

    list.setSource(nullptr);
    EXPECT_EQ(list.rowCount(), 0);
    const auto names = list.roleNames();
    EXPECT_EQ(names.value(CardList::AppId), "appId");
    EXPECT_EQ(names.value(CardList::Name), "name");
}

// QML reaches `card` and `cardView` through the meta-object, so the test calls them that way.
QVariantMap invoke(CardList& list, const char* method, const QString& id) {
    // The map stays empty if the invocation fails, so the expectation on invokeMethod() tells a
    // failed call from a method that found nothing.
    QVariantMap result;
    EXPECT_TRUE(
        QMetaObject::invokeMethod(&list, method, Q_RETURN_ARG(QVariantMap, result), Q_ARG(QString, id)));
    return result;
}

TEST_F(CardListTest, ReadsOneCardAndItsViewByIdForQml) {
    shipped = [] { return test::catalogOf({"com.quellmark.kestrin.alpha"}); };
    auto model = makeModel();
    CardList list;
    // Without a source the lookup answers an empty map, as it does below for an id that the model
    // doesn't know.
    EXPECT_TRUE(invoke(list, "card", "com.quellmark.kestrin.alpha").isEmpty());
    list.setSource(model.get());

    const auto card = invoke(list, "card", "com.quellmark.kestrin.alpha");
    EXPECT_EQ(card.value("appId").toString(), "com.quellmark.kestrin.alpha");
    EXPECT_EQ(card.value("name").toString(), "alpha");
    EXPECT_FALSE(card.value("installed").toBool());
    EXPECT_FALSE(card.value("busy").toBool());
    EXPECT_FALSE(card.value("isHub").toBool());

    const auto view = invoke(list, "cardView", "com.quellmark.kestrin.alpha");
    // The expected values come from the model's own view, so the test holds the conversion to a
    // map and not the wording of the state line.
    const auto expected = model->cardView("com.quellmark.kestrin.alpha");
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(view.value("stateLine").toString(), QString::fromStdString(expected->stateLine));
    EXPECT_EQ(
        view.value("control").toString(),
        std::holds_alternative<CardView::Control::Install>(expected->control.value) ? "install" : "none");
    EXPECT_EQ(view.value("warning").toBool(), expected->warning);

    for (const char* method : {"card", "cardView"}) {
        SCOPED_TRACE(method);
        EXPECT_TRUE(invoke(list, method, "com.quellmark.kestrin.unknown").isEmpty());
    }
}

}  // namespace
}  // namespace porvalis
