// What QML reads from the kit's singletons is what the C++ underneath answers.
#include <gtest/gtest.h>
#include <QEasingCurve>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>
#include <memory>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/Motion.h"
#include "KestrinUI/Core/QtText.h"
#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/Tokens/Hex.h"
#include "tests/support/ScopedEnv.h"

namespace {

namespace Copy = kestrin::Copy;

// Gtest builds a new fixture for each test, so each has its own QML engine. What lives outside the
// engine, such as DesktopLook::instance(), carries on from one test to the next.
class QmlBridge : public testing::Test {
protected:
    // Binds the expression to a property of a small object and reads it back, so each call gives
    // the value of that moment. Text that does not compile fails the test with the engine's
    // message. An expression that only fails while running still makes an object and reads as an
    // invalid value, which the caller's comparison has to catch.
    QVariant evaluate(const QString& expression) {
        QQmlComponent component(&engine_);
        component.setData(
            ("import QtQuick\nimport KestrinUI\nQtObject { property var value: " + expression + " }")
                .toUtf8(),
            QUrl());
        // create() hands the object to the caller, so it is owned here and freed once its value
        // has been copied out.
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            ADD_FAILURE() << component.errorString().toStdString();
            return {};
        }
        return object->property("value");
    }

    QQmlEngine engine_;
};

using kestrin::ui::qtText;

TEST_F(QmlBridge, CopyLooksUpTheFoundationKitsTableByKey) {
    const std::vector<std::string> names{"Velvik", "Torsel"};
    // The expected side calls the C++ texts, so rewording one does not break the test. The
    // computed row matters because QML numbers may arrive as integers or doubles: 10 / 2 must
    // still be shown as 5.
    const struct {
        const char* expression;
        QVariant expect;
    } cases[] = {
        {"Copy.text('settings.openAtLogin')", qtText(Copy::Settings::openAtLogin())},
        {"Copy.text('settings.privacy', ['Porvalis'])", qtText(Copy::Settings::privacy("Porvalis"))},
        {"Copy.text('settings.getAllInBox', ['Quellmark Box'])",
         qtText(Copy::Settings::getAllInBox("Quellmark Box"))},
        {"Copy.text('settings.version', ['1.2'])", qtText(Copy::Settings::version("1.2"))},
        {"Copy.text('onboarding.stepOf', [2, 5])", qtText(Copy::onboardingStepOf(2, 5))},
        {"Copy.text('onboarding.stepOf', [1 + 1, 10 / 2])", qtText(Copy::onboardingStepOf(2, 5))},
        {"Copy.text('tick.count', [2, 5])", qtText(Copy::Ticks::count(2, 5))},
        {"Copy.text('menu.quit', ['Porvalis'])", qtText(Copy::Menus::quit("Porvalis"))},
        {"Copy.text('key.return')", qtText(*Copy::Keys::name(36))},
        {"Copy.list(['Velvik', 'Torsel'])", qtText(Copy::Tools::list(names))},
        // A key the table does not list shows nothing.
        {"Copy.text('menu.nothing')", QString()},
        {"Copy.text('card.moving')", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(evaluate(QString::fromUtf8(c.expression)), c.expect);
    }
}

TEST_F(QmlBridge, CopyFollowsTheLanguageOfTheMoment) {
    {
        // LC_ALL is German only inside this block. The same expression afterwards must be English
        // again, which shows that the language is looked up each time and not kept by the engine;
        // it also means the tests have to run in English.
        support::ScopedEnv german{{"LC_ALL", "de_DE.UTF-8"}};
        EXPECT_EQ(evaluate("Copy.text('onboarding.stepOf', [2, 5])"), QVariant("Schritt 2 von 5"));
    }
    EXPECT_EQ(evaluate("Copy.text('onboarding.stepOf', [2, 5])"), QVariant("Step 2 of 5"));
}

TEST_F(QmlBridge, TokensAreTheResolvedColoursAndConstants) {
    auto* look = kestrin::ui::DesktopLook::instance();
    // Fixes the look, so the colours do not depend on the desktop the tests run on.
    look->setDarkOverride(true);
    EXPECT_EQ(evaluate("Ink.primary").value<QColor>(), kestrin::ui::hex(0xFFFFFF, 0.92));
    // Only the alpha is compared, since a fully transparent shadow shows no colour.
    EXPECT_EQ(evaluate("Surface.shadow").value<QColor>().alphaF(), 0);
    look->setDarkOverride(false);
    EXPECT_EQ(evaluate("Ink.primary").value<QColor>(), kestrin::ui::hex(0x17161F, 1));
    EXPECT_EQ(evaluate("Surface.shadow").value<QColor>(), kestrin::ui::hex(0x2A2160, 0.13));
    EXPECT_EQ(evaluate("Ink.onDanger").value<QColor>(), kestrin::ui::hex(0xFFFFFF, 1));
    // An invalid value clears the override. The instance is shared, so a look left fixed here
    // would reach later tests.
    look->setDarkOverride(QVariant());

    EXPECT_EQ(evaluate("[Radius.xl, Radius.m, Radius.l, Radius.s]").toList(),
              (QVariantList{24.0, 14.0, 18.0, 8.0}));
    EXPECT_EQ(evaluate("[Space.xs, Space.s, Space.m, Space.l, Space.xl, Space.xxl]").toList(),
              (QVariantList{4.0, 8.0, 12.0, 16.0, 18.0, 24.0}));
    EXPECT_EQ(evaluate("Fonts.semibold13.pixelSize").toInt(), 13);
    EXPECT_EQ(evaluate("Fonts.semibold13.weight").toInt(), QFont::DemiBold);
    EXPECT_EQ(evaluate("Fonts.roundedBold42.weight").toInt(), QFont::Bold);
    // Pixel sizes in QFont are whole numbers, so a half size has to be given in points: 11.5 ×
    // 0.75 = 8.625, from 72 points and 96 pixels to the inch.
    EXPECT_DOUBLE_EQ(evaluate("Fonts.regular11p5.pointSize").toDouble(), 11.5 * 0.75);
}

TEST_F(QmlBridge, MotionIsDurationAndEasingOrNull) {
    namespace Motion = kestrin::ui::Motion;
    // The C++ durations are in seconds and the QML ones in whole milliseconds. Rounding matters,
    // as a product that lands just under a whole number would lose a millisecond in a plain cast.
    const auto ms = [](const Motion::Animation& animation) {
        return static_cast<int>(std::lround(animation.duration * 1000));
    };
    EXPECT_EQ(evaluate("Motion.glide.duration").toInt(), 320);
    EXPECT_EQ(evaluate("Motion.glide.easing").value<QEasingCurve>(), Motion::glide().easing);
    EXPECT_EQ(evaluate("Motion.snappy.duration").toInt(), ms(Motion::snappy()));
    EXPECT_EQ(evaluate("Motion.bouncy.easing").value<QEasingCurve>(), Motion::bouncy().easing);
    EXPECT_EQ(evaluate("Motion.timing('brief', true).duration").toInt(), 120);
    // Compared inside QML, where === tells null from undefined; back in C++ the two are easily
    // confused.
    EXPECT_EQ(evaluate("Motion.timing('slow', true) === null"), QVariant(true));
    EXPECT_EQ(evaluate("Motion.spring('gentle', true) === null"), QVariant(true));
    EXPECT_EQ(evaluate("Motion.gentleFor(true) === null"), QVariant(true));
    // With the same argument, softFor keeps an animation where gentleFor gives none.
    EXPECT_EQ(evaluate("Motion.softFor(true).duration").toInt(), 150);
    EXPECT_EQ(evaluate("Motion.gentleFor(false).duration").toInt(), ms(Motion::gentle()));
}

}  // namespace
