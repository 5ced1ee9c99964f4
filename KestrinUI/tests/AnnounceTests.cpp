#include <gtest/gtest.h>
#include <QAccessible>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

#include "KestrinUI/DoingPieces/Announce.h"

// Qt drops accessibility events while no assistive technology is active (always here), so the
// events are caught at the announcement's poster.
namespace {

namespace Announce = kestrin::ui::Announce;

struct Posted {
    QAccessible::Event type;
    QObject* object;
    QString name;
};
std::vector<Posted>& posted() {
    static std::vector<Posted> events;
    return events;
}
void recordEvent(QAccessibleEvent* event) {
    auto* interface = event->accessibleInterface();
    posted().push_back(
        {event->type(), event->object(), interface ? interface->text(QAccessible::Name) : QString()});
}

QString accessibleName(QObject* object) {
    auto* interface = QAccessible::queryAccessibleInterface(object);
    return interface ? interface->text(QAccessible::Name) : QString();
}

class AnnounceTest : public testing::Test {
protected:
    void SetUp() override {
        posted().clear();
        saved_ = Announce::poster();
        Announce::poster() = [](QAccessibleEvent& event) { recordEvent(&event); };
    }
    void TearDown() override {
        Announce::poster() = saved_;
        Announce::observer() = nullptr;
    }

    std::unique_ptr<QObject> window(const char* name) {
        QQmlComponent component(&engine_);
        component.setData(QByteArray("import QtQuick\nWindow { objectName: \"") + name +
                              "\"; visible: true; width: 100; height: 100 }",
                          QUrl());
        return std::unique_ptr<QObject>(component.create());
    }

private:
    QQmlEngine engine_;
    Announce::Poster saved_;
};

TEST_F(AnnounceTest, TheObserverHearsTheExactTextFirstAndTheAlertCarriesIt) {
    auto main = window("main");
    ASSERT_TRUE(main);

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
    // Each call, repeated and empty texts too, shows the named alert item and alerts on it.
    std::vector<std::pair<QAccessible::Event, QString>> events;
    for (const auto& event : posted()) {
        if (event.type == QAccessible::ObjectShow || event.type == QAccessible::Alert)
            events.emplace_back(event.type, event.name);
    }
    const std::vector<std::pair<QAccessible::Event, QString>> expected = {
        {QAccessible::ObjectShow, texts[0]}, {QAccessible::Alert, texts[0]},
        {QAccessible::ObjectShow, texts[1]}, {QAccessible::Alert, texts[1]},
        {QAccessible::ObjectShow, texts[2]}, {QAccessible::Alert, texts[2]}};
    EXPECT_EQ(events, expected);
}

TEST_F(AnnounceTest, TheAlertGoesToTheFocusedWindowElseTheMainOne) {
    auto main = window("main");
    auto tool = window("tool");
    ASSERT_TRUE(main && tool);
    auto* toolWindow = qobject_cast<QQuickWindow*>(tool.get());
    toolWindow->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([toolWindow] { return QGuiApplication::focusWindow() == toolWindow; }, 5000));
    auto* item = qobject_cast<QQuickItem*>(Announce::alertElement(QStringLiteral("Done")));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->window(), toolWindow);

    toolWindow->hide();
    item = qobject_cast<QQuickItem*>(Announce::alertElement(QStringLiteral("Done")));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->window(), main.get());
}

TEST_F(AnnounceTest, WithoutAWindowTheApplicationIsAlertedWithoutFailing) {
    QString heard;
    Announce::observer() = [&heard](const QString& text) { heard = text; };
    Announce::say(QStringLiteral("Done"));
    EXPECT_EQ(heard, "Done");
    EXPECT_EQ(Announce::alertElement(QStringLiteral("Done")), qApp);
    ASSERT_EQ(posted().size(), 2u);
    EXPECT_EQ(posted()[0].type, QAccessible::ObjectShow);
    EXPECT_EQ(posted()[1].type, QAccessible::Alert);
    EXPECT_EQ(posted()[1].object, qApp);
}

}  // namespace
