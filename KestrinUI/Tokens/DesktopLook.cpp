/*
 * Gathers the desktop's settings into four yes-or-no values for the look. Portal answers and
 * change signals go through apply, which stores each raw setting as an optional; overrides are
 * stored beside them. refresh then works out all four values, keeps them in shown_ and signals the
 * ones that differ. The getters read only shown_, so any change to an input must be followed by
 * refresh. The first read ends once, either in waitForSettings or in its watcher, with read_ as
 * the guard.
 */
#include "KestrinUI/Tokens/DesktopLook.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <utility>

namespace kestrin::ui {
namespace {

using SettingsMap = QMap<QString, QVariantMap>;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeA11yInterface = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kdeGlobals = QStringLiteral("org.kde.kdeglobals.KDE");

// The portal wraps values in variants, some versions twice.
QVariant unwrapped(QVariant value) {
    // Peels off any depth of variants. A value still in its undecoded D-Bus form is opened too, if
    // it holds a variant, and its content goes round again.
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = qvariant_cast<QDBusArgument>(value);
        if (argument.currentType() == QDBusArgument::VariantType) {
            QDBusVariant inner;
            argument >> inner;
            return unwrapped(inner.variant());
        }
    }
    return value;
}

// Strict about the type: a number or a string counts as unset rather than being converted.
std::optional<bool> boolOf(const QVariant& value) {
    if (value.userType() == QMetaType::Bool) return value.toBool();
    return std::nullopt;
}

// Undefined or null removes an override, while false is an override in its own right.
std::optional<bool> optionalOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toBool();
}

QVariant variantOf(const std::optional<bool>& value) {
    return value ? QVariant(*value) : QVariant();
}

bool paletteIsDark() {
    // Lightness runs from 0 to 255: a window colour of #202020 has 32 and is dark, and 128 already
    // counts as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

}  // namespace

DesktopLook::DesktopLook(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    qDBusRegisterMetaType<SettingsMap>();
    // The slot's argument type must be known by name before connecting, or the signal never arrives.
    qRegisterMetaType<QDBusVariant>();
    // No setting is known yet, so this takes dark from the palette and leaves the other three
    // false. Later refreshes compare against it.
    shown_ = values();
    if (qGuiApp) qGuiApp->installEventFilter(this);
    if (!bus.isConnected()) {
        // Marks the read as ended, so waitForSettings returns at once. The signal is queued to
        // give the creator time to connect to it.
        read_ = true;
        QMetaObject::invokeMethod(this, &DesktopLook::settingsRead, Qt::QueuedConnection);
        return;
    }
    // Subscribed before the read is sent, so a change that follows the answer is not missed. The
    // slot is found by its text signature, which must match the declaration in the header.
    bus_.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    firstRead_ = readAll(firstReadTimeoutMs);
    // The watcher shares the pending call with firstRead_. After a wait it still fires from the
    // event loop, and finishRead then returns early.
    auto* watcher = new QDBusPendingCallWatcher(*firstRead_, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        finishRead(*finished, true);
    });
}

QDBusPendingCall DesktopLook::readAll(int timeoutMs) {
    auto call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                               QStringLiteral("ReadAll"));
    call << QStringList{appearanceNamespace, gnomeInterface, gnomeA11yInterface, kdeGlobals};
    return bus_.asyncCall(call, timeoutMs);
}

void DesktopLook::waitForSettings() {
    if (read_ || !firstRead_) return;
    // Blocks without running the event loop, so the answer is applied here directly instead of by
    // the watcher.
    firstRead_->waitForFinished();
    finishRead(*firstRead_, true);
}

void DesktopLook::finishRead(const QDBusPendingCall& call, bool first) {
    if (first) {
        // Ended by the wait or by its watcher, whichever comes first.
        if (read_) return;
        read_ = true;
    }
    const QDBusPendingReply<SettingsMap> reply = call;
    if (!reply.isError()) {
        const auto settings = reply.value();
        // The answer maps each namespace to its keys, such as org.freedesktop.appearance to
        // color-scheme 1. All are applied before the single refresh, so each value signals at most
        // once.
        for (auto space = settings.begin(); space != settings.end(); ++space) {
            for (auto entry = space->begin(); entry != space->end(); ++entry) {
                apply(space.key(), entry.key(), entry.value());
            }
        }
        refresh();
    } else if (first && reply.error().type() == QDBusError::NoReply) {
        // A portal still starting up: its answer counts when it comes.
        auto* watcher = new QDBusPendingCallWatcher(readAll(-1), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            finishRead(*finished, false);
        });
    }
    // Comes after refresh, so listeners see the values just read, and also after a failed read, so
    // nobody waits forever.
    if (first) emit settingsRead();
}

DesktopLook* DesktopLook::instance() {
    // The first call should come once the application object exists, as that becomes the parent
    // and the source of palette changes.
    static auto* look = new DesktopLook(QDBusConnection::sessionBus(), qGuiApp);
    return look;
}

DesktopLook* DesktopLook::create(QQmlEngine*, QJSEngine*) {
    auto* look = instance();
    // Keeps the QML engine from deleting an object that the whole process shares.
    QQmlEngine::setObjectOwnership(look, QQmlEngine::CppOwnership);
    return look;
}

DesktopLook::Values DesktopLook::values() const {
    Values v;
    // The override wins, then a scheme of 1 or 2, then the palette. Scheme 0 or an unset one
    // therefore follows the palette.
    if (darkOverride_) {
        v.dark = *darkOverride_;
    } else if (colorScheme_ == 1u || colorScheme_ == 2u) {
        v.dark = colorScheme_ == 1u;
    } else {
        v.dark = paletteIsDark();
    }
    // An unset optional equals neither false nor 0.0, so missing settings do not reduce motion. A
    // factor of 0.5 does not either; only exactly 0 does. An override of false wins even with
    // animations off.
    v.reduceMotion = reduceMotionOverride_.value_or(enableAnimations_ == false || animationFactor_ == 0.0);
    v.reduceTransparency = reduceTransparencyOverride_.value_or(highContrast_ == true);
    v.increasedContrast = increasedContrastOverride_.value_or(contrast_ == 1u);
    return v;
}

bool DesktopLook::dark() const {
    return shown_.dark;
}

bool DesktopLook::reduceMotion() const {
    return shown_.reduceMotion;
}

bool DesktopLook::reduceTransparency() const {
    return shown_.reduceTransparency;
}

bool DesktopLook::increasedContrast() const {
    return shown_.increasedContrast;
}

QVariant DesktopLook::darkOverride() const {
    return variantOf(darkOverride_);
}

// Clearing the override brings back the desktop's value at once, because refresh works it out
// again from the stored settings.
void DesktopLook::setDarkOverride(const QVariant& value) {
    darkOverride_ = optionalOf(value);
    refresh();
}

QVariant DesktopLook::reduceMotionOverride() const {
    return variantOf(reduceMotionOverride_);
}

void DesktopLook::setReduceMotionOverride(const QVariant& value) {
    reduceMotionOverride_ = optionalOf(value);
    refresh();
}

QVariant DesktopLook::reduceTransparencyOverride() const {
    return variantOf(reduceTransparencyOverride_);
}

void DesktopLook::setReduceTransparencyOverride(const QVariant& value) {
    reduceTransparencyOverride_ = optionalOf(value);
    refresh();
}

QVariant DesktopLook::increasedContrastOverride() const {
    return variantOf(increasedContrastOverride_);
}

void DesktopLook::setIncreasedContrastOverride(const QVariant& value) {
    increasedContrastOverride_ = optionalOf(value);
    refresh();
}

bool DesktopLook::eventFilter(QObject* watched, QEvent* event) {
    // The palette matters only while neither an override nor the portal decides dark; otherwise
    // refresh finds no difference and stays silent.
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange) refresh();
    return QObject::eventFilter(watched, event);
}

// Settings that apply does not know change nothing, so refresh then emits nothing.
void DesktopLook::onSettingChanged(const QString& name, const QString& key, const QDBusVariant& value) {
    apply(name, key, value.variant());
    refresh();
}

void DesktopLook::apply(const QString& name, const QString& key, const QVariant& wrapped) {
    const auto value = unwrapped(wrapped);
    if (name == appearanceNamespace && key == QLatin1String("color-scheme")) {
        bool ok = false;
        const auto scheme = value.toUInt(&ok);
        // A value that is not a number clears the setting instead of keeping the old one, so dark
        // falls back to the palette.
        colorScheme_ = ok ? std::optional<unsigned>(scheme) : std::nullopt;
    } else if (name == appearanceNamespace && key == QLatin1String("contrast")) {
        bool ok = false;
        const auto contrast = value.toUInt(&ok);
        contrast_ = ok ? std::optional<unsigned>(contrast) : std::nullopt;
    } else if (name == gnomeInterface && key == QLatin1String("enable-animations")) {
        enableAnimations_ = boolOf(value);
    } else if (name == kdeGlobals && key == QLatin1String("AnimationDurationFactor")) {
        bool ok = false;
        // Also reads a number written as text, so "0" turns motion off just as 0.0 does.
        const auto factor = value.toDouble(&ok);
        animationFactor_ = ok ? std::optional<double>(factor) : std::nullopt;
    } else if (name == gnomeA11yInterface && key == QLatin1String("high-contrast")) {
        highContrast_ = boolOf(value);
    }
}

void DesktopLook::refresh() {
    // All four values are replaced before the first signal, so a handler of one change already
    // reads the new state of the others.
    const auto before = std::exchange(shown_, values());
    if (shown_.dark != before.dark) emit darkChanged();
    if (shown_.reduceMotion != before.reduceMotion) emit reduceMotionChanged();
    if (shown_.reduceTransparency != before.reduceTransparency) emit reduceTransparencyChanged();
    if (shown_.increasedContrast != before.increasedContrast) emit increasedContrastChanged();
}

}  // namespace kestrin::ui
