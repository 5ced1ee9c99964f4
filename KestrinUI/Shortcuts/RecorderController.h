#pragma once
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QWindow>
#include <functional>
#include <optional>

#include "KestrinKit/Shortcuts/Shortcut.h"

namespace kestrin::ui {

class HotKeys;

// The shortcut field's recording: one field in the whole process records at a time; while it
// does, the global hot keys are held ("recording"), every key press of the application is taken
// by the field (window shortcuts included), and a click outside the field, another window taking
// the focus, the application going inactive, the field leaving its window or being destroyed end
// it. Shortcuts reach QML as {keyCode, modifiers} (macOS key code, modifier bits) or null.
// Main thread only.
class RecorderController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(bool allowAny READ allowAny WRITE setAllowAny NOTIFY allowAnyChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(bool refused READ refused NOTIFY refusedChanged)

public:
    explicit RecorderController(QObject* parent = nullptr);
    ~RecorderController() override;

    QQuickItem* field() const { return field_; }
    void setField(QQuickItem* field);
    bool allowAny() const { return allowAny_; }
    void setAllowAny(bool allowAny);
    bool recording() const { return recording_; }
    bool refused() const { return refused_; }

    Q_INVOKABLE void toggle();
    void startRecording();
    Q_INVOKABLE void stopRecording();

    // What the label reads: the recording texts while recording or when the environment asks to
    // show them (`recordingShown`), else "Not set", else the shortcut in the current keyboard
    // layout. Inputs are passed in, so a QML binding follows every one of them.
    Q_INVOKABLE QString labelText(const QVariant& shortcut, bool recordingShown, bool refused) const;
    // The accessibility value: as the label, but never the needs-modifier text.
    Q_INVOKABLE QString accessibleValue(const QVariant& shortcut, bool recordingShown) const;

    static std::optional<Shortcut> shortcutOf(const QVariant& value);
    static QVariant valueOf(const std::optional<Shortcut>& shortcut);

    // Tests put a registry over a fake backend and a counting beep here.
    void setHotKeys(HotKeys* hotKeys) { hotKeys_ = hotKeys; }
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

signals:
    void fieldChanged();
    void allowAnyChanged();
    void recordingChanged();
    void refusedChanged();
    // The new value: a shortcut, or null when cleared.
    void change(const QVariant& shortcut);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPressed(std::uint16_t keyCode, Shortcut::Modifiers modifiers);
    void setRefused(bool refused);
    HotKeys& hotKeys() const;

    QPointer<QQuickItem> field_;
    QMetaObject::Connection fieldWindow_;
    bool allowAny_ = false;
    bool recording_ = false;
    bool refused_ = false;
    bool filtering_ = false;
    QPointer<QWindow> startWindow_;
    QList<QMetaObject::Connection> observers_;
    HotKeys* hotKeys_ = nullptr;
    std::function<void()> beep_;
};

}  // namespace kestrin::ui
