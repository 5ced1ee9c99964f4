/*
 * Passes settings down a Qt Quick tree: each `Environment` keeps its own writes in `local_` and
 * the outcome of the search up its chain in `resolved_`, which the getters read. A change of the
 * chain runs `follow`, a write runs `localChanged`, and the desktop's motion setting runs
 * `resolve` directly. The first two also come to `resolve`, which swaps in the new values and
 * signals the differences. The instances find each other through one table keyed by owner, so an
 * instance's values count only while it is entered there.
 */
#include "KestrinUI/Environment/Environment.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <utility>

#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/Tokens/Hex.h"

namespace kestrin::ui {
namespace {

// Each owner's environment: looked up for every object of a chain at each resolve, so kept by
// owner rather than searched for among the owner's children. Main thread only.
QHash<const QObject*, Environment*>& environments() {
    static QHash<const QObject*, Environment*> byOwner;
    return byOwner;
}

// Answers null for an owner without an environment, so a lookup never creates one.
Environment* existing(const QObject* owner) {
    return environments().value(owner);
}

// One step up the chain. An item leads to its visual parent, not its QObject parent, and a
// parentless item to its window, or to null outside a window. A window ends the chain; any other
// object leads to its QObject parent.
QObject* above(QObject* object) {
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        if (auto* parent = item->parentItem()) return parent;
        return item->window();
    }
    if (qobject_cast<QQuickWindow*>(object)) return nullptr;
    return object->parent();
}

}  // namespace

// The chain runs from nearest to farthest, so the first value set wins. A set false counts as set:
// with false on an item and true on its parent, the item gets false.
template <class T>
std::optional<T> Environment::nearest(const QList<const Environment*>& chain,
                                      std::optional<T> Local::*member) {
    for (const auto* environment : chain) {
        if (const auto& value = environment->local_.*member) return *value;
    }
    return std::nullopt;
}

// Goes down depth first, passing through children without an environment, since their descendants
// may have one. `resolve` runs before `reach` is looked at, so each environment reached is re-read
// in either mode.
void Environment::resolveBelow(QQuickItem* item, Reach reach) {
    for (auto* child : item->childItems()) {
        // Unchanged values here leave everything below unchanged too.
        if (auto* environment = existing(child);
            environment && !environment->resolve() && reach == Reach::changed)
            continue;
        resolveBelow(child, reach);
    }
}

Environment::Environment(QObject* owner) : QObject(owner), owner_(owner), look_(DesktopLook::instance()) {
    auto* look = look_.data();
    // The accent colours are computed at each read, so a change of appearance needs only the
    // signal, not a new search.
    connect(look, &DesktopLook::darkChanged, this, &Environment::accentColorsChanged);
    connect(look, &DesktopLook::reduceMotionChanged, this, &Environment::resolve);
    // Entered before `follow`, because `resolve` finds even this object's own values through the
    // table.
    environments().insert(owner, this);
    reduceMotionShown_ = reduceMotion();
    if (auto* item = qobject_cast<QQuickItem*>(owner))
        connect(item, &QQuickItem::windowChanged, this, &Environment::follow);
    follow();
}

Environment::~Environment() {
    // The owner serves only as a key here: as its child, this object is normally deleted while the
    // owner is already being destroyed.
    environments().remove(owner_);
}

Environment* Environment::of(QObject* owner) {
    if (auto* environment = existing(owner)) return environment;
    // The constructor enters the new object in the table and makes it a child of the owner, which
    // thereby owns it.
    return new Environment(owner);
}

QList<QObject*> Environment::chain() const {
    QList<QObject*> objects;
    for (auto* object = owner_; object; object = above(object)) objects.append(object);
    return objects;
}

void Environment::follow() {
    // Only the chain's changed part is rewired: a chain mostly grows or moves at its top, so most
    // of its items keep their watch.
    std::vector<Followed> kept;
    for (auto* object : chain()) {
        auto* item = qobject_cast<QQuickItem*>(object);
        // Only items have a visual parent to watch; windows and plain objects are passed over.
        if (!item) continue;
        const auto watched = std::find_if(following_.begin(), following_.end(),
                                          [item](const Followed& f) { return f.item == item; });
        if (watched != following_.end()) {
            kept.push_back(std::move(*watched));
            // Marks the watch as carried over, so that the loop below does not disconnect it. When
            // the chain A, B, C becomes A, D, the watch on A is kept, D gets a new one, and those
            // on B and C are cut.
            watched->item = nullptr;
        } else {
            kept.push_back({item, connect(item, &QQuickItem::parentChanged, this, &Environment::follow)});
        }
    }
    for (const auto& left : following_) {
        // The pointer is also null for a deleted item, whose connections Qt has already removed.
        if (left.item) disconnect(left.connection);
    }
    following_ = std::move(kept);
    resolve();
}

bool Environment::resolve() {
    QList<const Environment*> objects;
    for (auto* object : chain()) {
        if (const auto* environment = existing(object)) objects.append(environment);
    }
    Resolved now;
    now.accent = nearest<Accent>(objects, &Local::accent).value_or(Accent());
    now.offscreen = nearest<bool>(objects, &Local::offscreen).value_or(false);
    now.reduceMotionOverride = nearest<bool>(objects, &Local::reduceMotionOverride);
    now.settingsGlass = nearest<bool>(objects, &Local::settingsGlass).value_or(false);
    now.whatsNewOpenAtStart = nearest<bool>(objects, &Local::whatsNewOpenAtStart).value_or(false);
    now.showsShortcutRecording = nearest<bool>(objects, &Local::showsShortcutRecording).value_or(false);
    // A handle deleted since it was set still counts as a set value, now null, so the search stops
    // there and does not go on to one farther up.
    now.macCalls = nearest<QPointer<MacCallsHandle>>(objects, &Local::macCalls).value_or(nullptr);
    now.showSettings = nearest<SettingsOpener>(objects, &Local::showSettings);

    // Stored before the first signal, so a handler that reads several properties finds all of them
    // new.
    const auto before = std::exchange(resolved_, now);
    if (!(before.accent == now.accent)) {
        emit accentChanged();
        emit accentColorsChanged();
    }
    if (before.offscreen != now.offscreen) emit offscreenChanged();
    if (before.reduceMotionOverride != now.reduceMotionOverride) emit reduceMotionOverrideChanged();
    if (before.settingsGlass != now.settingsGlass) emit settingsGlassChanged();
    if (before.whatsNewOpenAtStart != now.whatsNewOpenAtStart) emit whatsNewOpenAtStartChanged();
    if (before.showsShortcutRecording != now.showsShortcutRecording) emit showsShortcutRecordingChanged();
    if (before.macCalls != now.macCalls) emit macCallsChanged();
    if (before.showSettings != now.showSettings) emit showSettingsChanged();
    if (std::exchange(reduceMotionShown_, reduceMotion()) != reduceMotionShown_) emit reduceMotionChanged();
    // Covers only the values in `Resolved`. The desktop's motion setting is not among them, so a
    // change of that alone answers false.
    return !(before == now);
}

// An owner that is neither a window nor an item re-reads only itself.
void Environment::localChanged(Reach reach) {
    // The values below follow this one's: when it resolves as before, so do they.
    if (!resolve() && reach == Reach::changed) return;
    if (auto* window = qobject_cast<QQuickWindow*>(owner_)) {
        // A window is no item, so the way down starts at its content item. That one is re-read
        // here, because `resolveBelow` covers only the children of what it is given.
        auto* content = window->contentItem();
        if (auto* environment = existing(content);
            environment && !environment->resolve() && reach == Reach::changed)
            return;
        resolveBelow(content, reach);
    } else if (auto* item = qobject_cast<QQuickItem*>(owner_)) {
        resolveBelow(item, reach);
    }
}

void Environment::setAccent(const Accent& accent) {
    if (local_.accent == accent) return;
    local_.accent = accent;
    localChanged();
}

QColor Environment::accentTop() const {
    return hex(resolved_.accent.top(DesktopLook::instance()->appearance()), 1);
}

QColor Environment::accentBottom() const {
    return hex(resolved_.accent.bottom(DesktopLook::instance()->appearance()), 1);
}

QColor Environment::accentInk() const {
    return hex(resolved_.accent.ink(DesktopLook::instance()->appearance()), 1);
}

void Environment::setOffscreen(bool offscreen) {
    // Compared with this object's own value, not the resolved one. Writing true under a parent
    // that has true is therefore stored, although nothing changes yet: when the parent turns
    // false, this subtree keeps true.
    if (local_.offscreen == offscreen) return;
    local_.offscreen = offscreen;
    localChanged();
}

QVariant Environment::reduceMotionOverride() const {
    return resolved_.reduceMotionOverride ? QVariant(*resolved_.reduceMotionOverride) : QVariant();
}

void Environment::setReduceMotionOverride(const QVariant& value) {
    // Undefined and null remove this object's own value, so the nearest one above counts again;
    // false stays as an override.
    const auto override =
        !value.isValid() || value.isNull() ? std::nullopt : std::optional<bool>(value.toBool());
    if (local_.reduceMotionOverride == override) return;
    local_.reduceMotionOverride = override;
    localChanged();
}

bool Environment::reduceMotion() const {
    // With no override and the look already gone, the answer is false.
    return resolved_.reduceMotionOverride.value_or(look_ && look_->reduceMotion());
}

void Environment::setSettingsGlass(bool glass) {
    if (local_.settingsGlass == glass) return;
    local_.settingsGlass = glass;
    localChanged();
}

void Environment::setWhatsNewOpenAtStart(bool open) {
    if (local_.whatsNewOpenAtStart == open) return;
    local_.whatsNewOpenAtStart = open;
    localChanged();
}

void Environment::setShowsShortcutRecording(bool shows) {
    if (local_.showsShortcutRecording == shows) return;
    local_.showsShortcutRecording = shows;
    localChanged();
}

MacCallsHandle* Environment::macCalls() const {
    // The pointer turns null by itself when its handle is deleted, without a signal from here.
    return resolved_.macCalls ? resolved_.macCalls.data() : MacCallsHandle::live();
}

void Environment::setMacCalls(MacCallsHandle* calls) {
    const auto local = calls ? std::optional(QPointer<MacCallsHandle>(calls)) : std::nullopt;
    if (local_.macCalls == local) return;
    local_.macCalls = local;
    localChanged();
}

QVariant Environment::showSettings() const {
    return resolved_.showSettings ? QVariant::fromValue(*resolved_.showSettings) : QVariant();
}

void Environment::setShowSettings(const QVariant& opener) {
    // The type must match exactly: any other value, a plain QML function included, removes this
    // object's own opener.
    const auto local = opener.metaType() == QMetaType::fromType<SettingsOpener>()
                           ? std::optional(opener.value<SettingsOpener>())
                           : std::nullopt;
    // An equality test would drop a new opener that replaces another, so only a removal with
    // nothing set ends here.
    if (!local_.showSettings && !local) return;
    local_.showSettings = local;
    // Openers compare equal, so a new one in place of another reaches everything below.
    localChanged(Reach::everywhere);
}

}  // namespace kestrin::ui
