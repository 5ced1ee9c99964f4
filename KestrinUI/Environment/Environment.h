#pragma once
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>
#include <vector>

#include "KestrinUI/Core/Accent.h"
#include "KestrinUI/Environment/SettingsOpener.h"
#include "KestrinUI/Services/MacCallsHandle.h"

class QQuickItem;

namespace kestrin::ui {

class DesktopLook;

// The kit's environment values, attached to any item or window (`Environment.accent: …`). Reading
// answers the value of the nearest of the object itself, its parent items and then its window that
// set it, else the default; writing sets it for that subtree. Qt Quick 6.4 has no public way to
// pass values down, so each instance follows its chain's parentChanged and windowChanged (rewired
// only when the chain changes), and a write that changes what the writer resolves re-reads the
// writer's descendants, skipping the subtrees whose values stay; writing an equal value does
// nothing. Each instance notifies only when its resolved value changes.
// C++ reads `Environment::of(item)`. Main thread only.
class Environment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Environment is an attached type")
    QML_ATTACHED(Environment)
    Q_PROPERTY(kestrin::ui::Accent accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(QColor accentTop READ accentTop NOTIFY accentColorsChanged)
    Q_PROPERTY(QColor accentBottom READ accentBottom NOTIFY accentColorsChanged)
    Q_PROPERTY(QColor accentInk READ accentInk NOTIFY accentColorsChanged)
    Q_PROPERTY(bool offscreen READ offscreen WRITE setOffscreen NOTIFY offscreenChanged)
    Q_PROPERTY(QVariant reduceMotionOverride READ reduceMotionOverride WRITE setReduceMotionOverride NOTIFY
                   reduceMotionOverrideChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool settingsGlass READ settingsGlass WRITE setSettingsGlass NOTIFY settingsGlassChanged)
    Q_PROPERTY(bool whatsNewOpenAtStart READ whatsNewOpenAtStart WRITE setWhatsNewOpenAtStart NOTIFY
                   whatsNewOpenAtStartChanged)
    Q_PROPERTY(bool showsShortcutRecording READ showsShortcutRecording WRITE setShowsShortcutRecording NOTIFY
                   showsShortcutRecordingChanged)
    Q_PROPERTY(kestrin::ui::MacCallsHandle* macCalls READ macCalls WRITE setMacCalls NOTIFY macCallsChanged)
    Q_PROPERTY(QVariant showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)

public:
    explicit Environment(QObject* owner);
    ~Environment() override;

    static Environment* qmlAttachedProperties(QObject* owner) { return of(owner); }
    // The owner's environment, made on first use.
    static Environment* of(QObject* owner);

    Accent accent() const { return resolved_.accent; }
    void setAccent(const Accent& accent);
    // The accent's colours in the desktop's current appearance.
    QColor accentTop() const;
    QColor accentBottom() const;
    QColor accentInk() const;

    // True while drawn into an image: no translucency, no motion.
    bool offscreen() const { return resolved_.offscreen; }
    void setOffscreen(bool offscreen);

    // Undefined: no override. True forces reduced motion below, false forces full motion.
    QVariant reduceMotionOverride() const;
    void setReduceMotionOverride(const QVariant& value);
    // The override when one is set, else the desktop's setting.
    bool reduceMotion() const;

    bool settingsGlass() const { return resolved_.settingsGlass; }
    void setSettingsGlass(bool glass);
    // An application's detail page opens its version history at once when it appears; false
    // unless a view that embeds the page sets it.
    bool whatsNewOpenAtStart() const { return resolved_.whatsNewOpenAtStart; }
    void setWhatsNewOpenAtStart(bool open);
    bool showsShortcutRecording() const { return resolved_.showsShortcutRecording; }
    void setShowsShortcutRecording(bool shows);

    // The system calls of the subtree; MacCallsHandle::live() where nobody set any (or the handle
    // set has gone). Setting null removes this object's own value.
    MacCallsHandle* macCalls() const;
    void setMacCalls(MacCallsHandle* calls);

    // A `SettingsOpener`, or undefined where nobody set one. Setting undefined removes this
    // object's own value.
    QVariant showSettings() const;
    void setShowSettings(const QVariant& opener);

signals:
    void accentChanged();
    void accentColorsChanged();
    void offscreenChanged();
    void reduceMotionOverrideChanged();
    void reduceMotionChanged();
    void settingsGlassChanged();
    void whatsNewOpenAtStartChanged();
    void showsShortcutRecordingChanged();
    void macCallsChanged();
    void showSettingsChanged();

private:
    struct Local {
        std::optional<Accent> accent;
        std::optional<bool> offscreen;
        std::optional<bool> reduceMotionOverride;
        std::optional<bool> settingsGlass;
        std::optional<bool> whatsNewOpenAtStart;
        std::optional<bool> showsShortcutRecording;
        std::optional<QPointer<MacCallsHandle>> macCalls;
        std::optional<SettingsOpener> showSettings;
    };
    struct Resolved {
        Accent accent;
        bool offscreen = false;
        std::optional<bool> reduceMotionOverride;
        bool settingsGlass = false;
        bool whatsNewOpenAtStart = false;
        bool showsShortcutRecording = false;
        QPointer<MacCallsHandle> macCalls;
        std::optional<SettingsOpener> showSettings;
        friend bool operator==(const Resolved&, const Resolved&) = default;
    };

    // Follows the chain anew, then resolves: at first and whenever the chain changes.
    void follow();
    // Re-reads the values along the chain and notifies what changed; answers whether anything did.
    bool resolve();
    // How far a write reaches below the writer: the subtrees whose values change, or all of them.
    enum class Reach { changed, everywhere };
    // After a write: this one re-reads and, when that changed anything, the environments below.
    void localChanged(Reach reach = Reach::changed);
    QList<QObject*> chain() const;
    template <class T>
    static std::optional<T> nearest(const QList<const Environment*>& chain, std::optional<T> Local::*member);
    static void resolveBelow(QQuickItem* item, Reach reach);

    QObject* owner_;
    // The desktop's look, which the application deletes with its children: items it also deletes
    // then still move their environments, which must not read the look after it has gone.
    QPointer<DesktopLook> look_;
    Local local_;
    Resolved resolved_;
    bool reduceMotionShown_ = false;
    // The chain's items, each with the watch on its parent.
    struct Followed {
        QPointer<QQuickItem> item;
        QMetaObject::Connection connection;
    };
    std::vector<Followed> following_;
};

}  // namespace kestrin::ui
