// Runs on a private session bus (see CMakeLists.txt): the fake portal owns the portal's name.
#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

#include "KestrinUI/Tokens/DesktopLook.h"

namespace {

using SettingsMap = QMap<QString, QVariantMap>;

// The desktop portal's Settings interface, answering from a map.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // The fake opens a connection of its own under a separate name, so its answers and signals
    // cross the bus to the look, which uses the shared session connection.
    explicit FakePortal(SettingsMap settings)
        : settings_(std::move(settings)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"))) {
        // QtDBus can only send the nested map as a reply once its type is registered, so this
        // comes before any call can arrive.
        qDBusRegisterMetaType<SettingsMap>();
        bus_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        // The name is claimed after the object is exported, so whoever finds the name also finds
        // the object. The result is false if another owner already holds the name.
        registered_ = bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    // Each test builds its own portal under the same connection name. Without the disconnect, the
    // next one would be handed this old connection instead of a fresh one.
    ~FakePortal() override {
        bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }

    bool registered() const { return registered_; }

public slots:
    // The slot's name is the D-Bus method name, so it must stay as it is. Namespaces that the map
    // lacks are left out of the answer rather than returned empty.
    SettingsMap ReadAll(const QStringList& namespaces) {
        SettingsMap answer;
        for (const auto& name : namespaces) {
            if (settings_.contains(name)) answer.insert(name, settings_.value(name));
        }
        return answer;
    }

signals:
    void SettingChanged(const QString& name, const QString& key, const QDBusVariant& value);

private:
    SettingsMap settings_;
    QDBusConnection bus_;
    bool registered_ = false;
};

// Returns a look that has already read the portal's settings. The fake lives on the same thread
// and can answer only while an event loop runs, which the wait provides. A failed read is recorded
// but the look is still returned.
std::unique_ptr<kestrin::ui::DesktopLook> readLook() {
    auto look = std::make_unique<kestrin::ui::DesktopLook>(QDBusConnection::sessionBus());
    QSignalSpy read(look.get(), &kestrin::ui::DesktopLook::settingsRead);
    EXPECT_TRUE(read.wait(10000));
    return look;
}

const QString appearance = QStringLiteral("org.freedesktop.appearance");

TEST(DesktopLookPortal, ColorSchemeDecidesAndItsChangesRecolour) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    // The value is unsigned, as the portal sends it: 1 asks for dark and 2 for light, while 0
    // states no preference.
    FakePortal portal({{appearance, {{QStringLiteral("color-scheme"), QVariant::fromValue(1u)}}}});
    ASSERT_TRUE(portal.registered());
    const auto look = readLook();
    EXPECT_TRUE(look->dark());

    // The spy is attached before the signal is sent, and the wait then runs the event loop that
    // delivers it.
    QSignalSpy darkChanged(look.get(), &kestrin::ui::DesktopLook::darkChanged);
    emit portal.SettingChanged(appearance, QStringLiteral("color-scheme"),
                               QDBusVariant(QVariant::fromValue(2u)));
    ASSERT_TRUE(darkChanged.wait(10000));
    EXPECT_FALSE(look->dark());
}

TEST(DesktopLookPortal, WithoutAColorSchemeThePaletteDecides) {
    FakePortal portal({{appearance, {{QStringLiteral("color-scheme"), QVariant::fromValue(0u)}}}});
    const auto original = QGuiApplication::palette();
    const auto look = readLook();

    // Only the window colour differs from the original palette, so that colour alone must turn the
    // answer. No wait is needed: the look follows as soon as the palette is set.
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    QGuiApplication::setPalette(dark);
    EXPECT_TRUE(look->dark());
    QPalette light = original;
    light.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
    QGuiApplication::setPalette(light);
    EXPECT_FALSE(look->dark());
    // The palette belongs to the whole application, so it is put back for the tests that follow.
    QGuiApplication::setPalette(original);
}

// Disabled animations reduce motion and high contrast reduces transparency; each comes from a
// different namespace.
TEST(DesktopLookPortal, AccessibilitySettingsReduceMotionAndTransparency) {
    FakePortal portal({
        {QStringLiteral("org.gnome.desktop.interface"), {{QStringLiteral("enable-animations"), false}}},
        {QStringLiteral("org.gnome.desktop.a11y.interface"), {{QStringLiteral("high-contrast"), true}}},
    });
    const auto look = readLook();
    EXPECT_TRUE(look->reduceMotion());
    EXPECT_TRUE(look->reduceTransparency());

    // An override of false is a real answer and beats the desktop's setting, which still asks for
    // reduced motion.
    look->setReduceMotionOverride(false);
    EXPECT_FALSE(look->reduceMotion());

    QSignalSpy changed(look.get(), &kestrin::ui::DesktopLook::reduceTransparencyChanged);
    emit portal.SettingChanged(QStringLiteral("org.gnome.desktop.a11y.interface"),
                               QStringLiteral("high-contrast"), QDBusVariant(false));
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_FALSE(look->reduceTransparency());
}

TEST(DesktopLookPortal, ContrastOneIncreasesContrastAndItsChangesFollow) {
    FakePortal portal({{appearance, {{QStringLiteral("contrast"), QVariant::fromValue(1u)}}}});
    const auto look = readLook();
    EXPECT_TRUE(look->increasedContrast());

    QSignalSpy changed(look.get(), &kestrin::ui::DesktopLook::increasedContrastChanged);
    emit portal.SettingChanged(appearance, QStringLiteral("contrast"), QDBusVariant(QVariant::fromValue(0u)));
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_FALSE(look->increasedContrast());

    look->setIncreasedContrastOverride(true);
    EXPECT_TRUE(look->increasedContrast());
    // An invalid variant removes the override, so the desktop's last value, 0, decides again.
    look->setIncreasedContrastOverride(QVariant());
    EXPECT_FALSE(look->increasedContrast());
}

// The namespace is present but lacks the key, unlike a portal that does not know the namespace at
// all.
TEST(DesktopLookPortal, WithoutAContrastKeyContrastIsNormal) {
    FakePortal portal({{appearance, {{QStringLiteral("color-scheme"), QVariant::fromValue(1u)}}}});
    EXPECT_FALSE(readLook()->increasedContrast());
}

TEST(DesktopLookPortal, KdeAnimationFactorZeroReducesMotion) {
    FakePortal portal(
        {{QStringLiteral("org.kde.kdeglobals.KDE"), {{QStringLiteral("AnimationDurationFactor"), 0.0}}}});
    EXPECT_TRUE(readLook()->reduceMotion());
}

}  // namespace

#include "DesktopLookPortalTests.moc"
