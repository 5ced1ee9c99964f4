#pragma once
#include <QtQml/qqmlregistration.h>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>
#include <optional>

#include "KestrinUI/Core/Appearance.h"

class QJSEngine;
class QQmlEngine;

namespace kestrin::ui {

// What the desktop asks of the look: dark or light, less motion, less transparency, more contrast.
// Read from the desktop portal's settings ("org.freedesktop.appearance" color-scheme: 1 dark,
// 2 light, else the palette's lightness; its contrast: 1 increased, else normal, also where the
// portal does not offer the key; GNOME's enable-animations off or KDE's AnimationDurationFactor 0
// reduce motion; GNOME's high contrast reduces transparency) and kept current from its
// SettingChanged signal. Each value has an override for tests (undefined = none). One per process,
// main thread.
class DesktopLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY reduceTransparencyChanged)
    Q_PROPERTY(bool increasedContrast READ increasedContrast NOTIFY increasedContrastChanged)
    Q_PROPERTY(QVariant darkOverride READ darkOverride WRITE setDarkOverride NOTIFY darkChanged)
    Q_PROPERTY(QVariant reduceMotionOverride READ reduceMotionOverride WRITE setReduceMotionOverride NOTIFY
                   reduceMotionChanged)
    Q_PROPERTY(QVariant reduceTransparencyOverride READ reduceTransparencyOverride WRITE
                   setReduceTransparencyOverride NOTIFY reduceTransparencyChanged)
    Q_PROPERTY(QVariant increasedContrastOverride READ increasedContrastOverride WRITE
                   setIncreasedContrastOverride NOTIFY increasedContrastChanged)

public:
    // A portal slower than this to answer the first read is not waited for: `settingsRead` comes
    // and the look follows the answer when it comes.
    static constexpr int firstReadTimeoutMs = 1000;

    // Reads the portal on `bus`, answering from the palette until it replies (or when there is none).
    explicit DesktopLook(const QDBusConnection& bus, QObject* parent = nullptr);

    // The process's instance, on the session bus; the QML singleton is the same object.
    static DesktopLook* instance();
    static DesktopLook* create(QQmlEngine*, QJSEngine*);

    // Waits until the first read has ended, at most `firstReadTimeoutMs`, and applies its answer:
    // a window made after it is drawn in the desktop's look from its first frame, where the display
    // server paints the window's colour before anything is drawn.
    void waitForSettings();

    bool dark() const;
    Appearance appearance() const { return dark() ? Appearance::dark : Appearance::light; }
    bool reduceMotion() const;
    bool reduceTransparency() const;
    bool increasedContrast() const;

    QVariant darkOverride() const;
    void setDarkOverride(const QVariant& value);
    QVariant reduceMotionOverride() const;
    void setReduceMotionOverride(const QVariant& value);
    QVariant reduceTransparencyOverride() const;
    void setReduceTransparencyOverride(const QVariant& value);
    QVariant increasedContrastOverride() const;
    void setIncreasedContrastOverride(const QVariant& value);

signals:
    void darkChanged();
    void reduceMotionChanged();
    void reduceTransparencyChanged();
    void increasedContrastChanged();
    // The portal answered the first read, or there is no portal to ask.
    void settingsRead();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onSettingChanged(const QString& name, const QString& key, const QDBusVariant& value);

private:
    struct Values {
        bool dark = false;
        bool reduceMotion = false;
        bool reduceTransparency = false;
        bool increasedContrast = false;
    };
    Values values() const;
    // Asks the portal for every setting read here, at most `timeoutMs` (-1: the bus's default).
    QDBusPendingCall readAll(int timeoutMs);
    // Applies a read's answer; the first read's also ends the first read (once).
    void finishRead(const QDBusPendingCall& call, bool first);
    void apply(const QString& name, const QString& key, const QVariant& value);
    // Sends the signals of the values that differ from those last announced.
    void refresh();

    Values shown_;
    QDBusConnection bus_;
    std::optional<QDBusPendingCall> firstRead_;
    bool read_ = false;

    std::optional<unsigned> colorScheme_;
    std::optional<bool> enableAnimations_;
    std::optional<double> animationFactor_;
    std::optional<bool> highContrast_;
    std::optional<unsigned> contrast_;
    std::optional<bool> darkOverride_;
    std::optional<bool> reduceMotionOverride_;
    std::optional<bool> reduceTransparencyOverride_;
    std::optional<bool> increasedContrastOverride_;
};

}  // namespace kestrin::ui
