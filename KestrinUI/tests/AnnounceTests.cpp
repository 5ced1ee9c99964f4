#include <gtest/gtest.h>
#include <QAccessible>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>

#include "KestrinUI/DoingPieces/Announce.h"

// The offscreen platform has no accessibility bridge, so Qt drops the alert events themselves here;
// these tests hold what the kit controls: the order, the text and the element the alert is raised on.
namespace {

namespace Announce = kestrin::ui::Announce;

QString accessibleName(QObject* object) {
    auto* interface = QAccessible::queryAccessibleInterface(object);
    return interface ? interface->text(QAccessible::Name) : QString();
}

class AnnounceTest : public testing::Test {
protected:
    void TearDown() override { Announce::observer() = nullptr; }
};

TEST_F(AnnounceTest, TheObserverHearsTheExactTextFirstAndTheAlertCarriesIt) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { visible: true; width: 100; height: 100 }", QUrl());
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window);

    struct Heard {
        QString text;
        QString alertBefore;
    };
    std::vector<Heard> heard;
    Announce::observer() = [&heard](const QString& text) {
        heard.push_back({text, accessibleName(Announce::alertElement(QStringLiteral("probe")))});
    };
    const QString texts[] = {QStringLiteral("Velvik is installed."), QStringLiteral("Velvik is installed."),
                             QString()};
    for (const auto& text : texts) {
        Announce::say(text);
        auto* element = Announce::alertElement(text);
        ASSERT_NE(element, qApp);
        auto* interface = QAccessible::queryAccessibleInterface(element);
        ASSERT_TRUE(interface);
        EXPECT_EQ(interface->role(), QAccessible::AlertMessage);
        EXPECT_EQ(interface->text(QAccessible::Name), text);
    }
    ASSERT_EQ(heard.size(), 3u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].text, texts[i]);
        // The observer ran before the alert item took the text.
        EXPECT_EQ(heard[i].alertBefore, QStringLiteral("probe"));
    }
}

TEST_F(AnnounceTest, WithoutAWindowTheApplicationIsAlertedWithoutFailing) {
    QString heard;
    Announce::observer() = [&heard](const QString& text) { heard = text; };
    Announce::say(QStringLiteral("Done"));
    EXPECT_EQ(heard, "Done");
    EXPECT_EQ(Announce::alertElement(QStringLiteral("Done")), qApp);
}

}  // namespace
