/*
 * Turns the application's key presses into a shortcut value while one field records.
 * startRecording first stops the recorder that was active, through a stop action shared by the
 * process, then holds the hot keys, watches application and window focus, and filters the events
 * of the whole application; stopRecording undoes all of this. The filter translates a press into a
 * macOS key code and hands it to keyPressed, where Shortcut::Recording decides whether the press
 * sets, clears, cancels or is refused. The text and conversion functions at the end work only from
 * their arguments.
 */
#include "KestrinUI/Shortcuts/RecorderController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QVariantMap>

#include "KestrinKit/Text/Copy.h"
#include "KestrinUI/Core/QtText.h"
#include "KestrinUI/Shortcuts/HotKeys.h"
#include "KestrinUI/Shortcuts/KeyCodeMap.h"
#include "KestrinUI/Shortcuts/KeyboardLayout.h"

namespace kestrin::ui {

namespace {

// The stop action of the field recording now; main thread only.
std::function<void()>& activeRecorderStop() {
    // Empty while no field records. The stored closure captures a bare `this`, so a controller
    // must empty the slot before it dies, which its destructor does through stopRecording.
    static std::function<void()> stop;
    return stop;
}

const std::string holdReason = "recording";

}  // namespace

RecorderController::RecorderController(QObject* parent)
    : QObject(parent), beep_([] { QApplication::beep(); }) {}

RecorderController::~RecorderController() {
    stopRecording();
}

void RecorderController::setField(QQuickItem* field) {
    if (field_ == field) return;
    // Ends the recording while field_ and its connection still belong to the old field.
    stopRecording();
    disconnect(fieldWindow_);
    field_ = field;
    // A field that leaves its window stops recording.
    if (field_) fieldWindow_ = connect(field_, &QQuickItem::windowChanged, this, [this] { stopRecording(); });
    emit fieldChanged();
}

void RecorderController::setAllowAny(bool allowAny) {
    if (allowAny_ == allowAny) return;
    allowAny_ = allowAny;
    emit allowAnyChanged();
}

void RecorderController::toggle() {
    if (recording_)
        stopRecording();
    else
        startRecording();
}

void RecorderController::startRecording() {
    if (auto& active = activeRecorderStop()) {
        // Moved out before the call: stopRecording assigns nullptr to the shared slot, which would
        // otherwise destroy the closure while it runs.
        const auto stop = std::exchange(active, nullptr);
        stop();
    }
    // Registered only after the previous recorder has stopped, since its stopRecording empties
    // this slot.
    activeRecorderStop() = [this] { stopRecording(); };

    recording_ = true;
    emit recordingChanged();
    // Cleared here and not in stopRecording, so the flag can outlast its recording; labelText
    // heeds it only together with recordingShown.
    setRefused(false);
    hotKeys().hold(holdReason, true);

    // The field's own window stands for the key window: on X11 the focus reaches a window only
    // after the click that started recording.
    startWindow_ = field_ ? static_cast<QWindow*>(field_->window()) : QGuiApplication::focusWindow();
    observers_.append(
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) stopRecording();
        }));
    if (startWindow_)
        observers_.append(connect(startWindow_, &QWindow::activeChanged, this, [this] {
            // The signal comes on gaining the focus as well as on losing it. The starting click
            // may still bring the focus to this window, so only the loss ends the recording.
            if (startWindow_ && !startWindow_->isActive()) stopRecording();
        }));
    qGuiApp->installEventFilter(this);
    filtering_ = true;
}

void RecorderController::stopRecording() {
    // One action can trigger several stops, such as a click in another window and the focus loss
    // that follows; the later ones end here without signals or a second release of the hot keys.
    if (!recording_ && !filtering_) return;
    recording_ = false;
    emit recordingChanged();
    if (filtering_) qGuiApp->removeEventFilter(this);
    filtering_ = false;
    for (const auto& observer : std::as_const(observers_)) disconnect(observer);
    observers_.clear();
    hotKeys().hold(holdReason, false);
    activeRecorderStop() = nullptr;
}

bool RecorderController::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken, so that no window or menu shortcut fires while recording.
            event->accept();
            return true;
        case QEvent::KeyPress: {
            // Windows hand key presses on to their items: act once, at the window.
            if (watched->isWindowType()) {
                const auto* key = static_cast<QKeyEvent*>(event);
                // On X11 this is the X key code, which fits in eight bits: evdev code 30 arrives
                // as 38. Larger values are refused, because the cast would wrap them onto another
                // key.
                const quint32 scanCode = key->nativeScanCode();
                const auto macKey = scanCode <= 0xff
                                        ? KeyCodeMap::macKeyCode(static_cast<std::uint8_t>(scanCode))
                                        : std::nullopt;
                if (macKey)
                    keyPressed(*macKey, KeyCodeMap::modifiersOf(key->modifiers()));
                else
                    beep_();  // a key that cannot be stored
            }
            return true;
        }
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!watched->isWindowType() || mouse->button() != Qt::LeftButton) return false;
            // A press is judged once, at the window, and not again at the items below it. With no
            // start window, a left click in whichever window ends the recording.
            if (watched != startWindow_.data()) {
                stopRecording();
            } else if (field_) {
                const QRectF frame(field_->mapToGlobal(QPointF(0, 0)), field_->size());
                if (!frame.contains(mouse->globalPosition())) stopRecording();
            }
            return false;  // a click on the field itself reaches it and toggles recording off
        }
        default:
            return false;
    }
}

void RecorderController::keyPressed(std::uint16_t keyCode, Shortcut::Modifiers modifiers) {
    const auto outcome = Shortcut::Recording::of(keyCode, modifiers, allowAny_);
    std::visit(
        [this](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, Shortcut::Recording::Set>) {
                // Emitted before the stop, so a handler of change still finds `recording` true.
                emit change(valueOf(kind.shortcut));
                stopRecording();
            } else if constexpr (std::is_same_v<Kind, Shortcut::Recording::Clear>) {
                emit change(QVariant());
                stopRecording();
            } else if constexpr (std::is_same_v<Kind, Shortcut::Recording::Cancel>) {
                stopRecording();
            } else if constexpr (std::is_same_v<Kind, Shortcut::Recording::NeedsModifier>) {
                // The recording goes on, so the user can try another combination at once.
                setRefused(true);
                beep_();
            }
        },
        outcome.value);
}

void RecorderController::setRefused(bool refused) {
    if (refused_ == refused) return;
    refused_ = refused;
    emit refusedChanged();
}

// hotKeys_ is borrowed, not owned. The hold is taken and released on whatever this returns at that
// moment, so replace the registry only between recordings and keep it alive during one.
HotKeys& RecorderController::hotKeys() const {
    return hotKeys_ ? *hotKeys_ : HotKeys::shared();
}

QString RecorderController::labelText(const QVariant& shortcut, bool recordingShown, bool refused) const {
    if (recordingShown && refused) return qtText(Copy::Shortcuts::needsModifier());
    return accessibleValue(shortcut, recordingShown);
}

QString RecorderController::accessibleValue(const QVariant& shortcut, bool recordingShown) const {
    if (recordingShown) return qtText(Copy::Shortcuts::recording());
    const auto value = shortcutOf(shortcut);
    if (!value) return qtText(Copy::Shortcuts::notSet());
    return qtText(KeyboardLayout::displayText(*value));
}

std::optional<Shortcut> RecorderController::shortcutOf(const QVariant& value) {
    const QVariantMap map = value.toMap();
    if (!map.contains(QStringLiteral("keyCode"))) return std::nullopt;
    bool ok = false;
    const int keyCode = map.value(QStringLiteral("keyCode")).toInt(&ok);
    // Key codes 0 to 65534 are accepted. A null value has become an empty map and already given
    // none above; a missing "modifiers" entry reads as 0, a shortcut without modifiers.
    if (!ok || keyCode < 0 || keyCode > 65534) return std::nullopt;
    return Shortcut{static_cast<std::uint16_t>(keyCode),
                    Shortcut::Modifiers(map.value(QStringLiteral("modifiers")).toLongLong())};
}

// The inverse of shortcutOf: no shortcut becomes an invalid QVariant, which shortcutOf reads back
// as none.
QVariant RecorderController::valueOf(const std::optional<Shortcut>& shortcut) {
    if (!shortcut) return {};
    return QVariantMap{{QStringLiteral("keyCode"), int(shortcut->keyCode)},
                       {QStringLiteral("modifiers"), qlonglong(shortcut->modifiers.rawValue())}};
}

}  // namespace kestrin::ui
