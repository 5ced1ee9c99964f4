/*
 * Keeps both sides of a claim made over a bus: whether this process holds the notch, and which
 * other senders do. `setClaimed` records and posts our side, while `receive` answers queries and,
 * after the pid check, updates `claimants_`. A release message and a vanished sender both end in
 * `forget`. The bus is held by reference and used in the destructor, so it must outlive this
 * object.
 */
#include "KestrinUI/System/NotchClaimer.h"

#include <string_view>

#include "KestrinKit/Notch/NotchClaim.h"
#include "KestrinUI/Core/QtText.h"

namespace kestrin::ui {
namespace {

// The text is only compared with the bus's pid, never believed on its own.
bool verified(const NotchMessage& message) {
    // A message without a bus pid fails before the dereference. The pid is narrowed to 32 bits as
    // in the constructor, so both sides are spelled alike.
    return message.pid && message.text == QString::fromStdString(
                                              NotchClaim::sender(static_cast<std::int32_t>(*message.pid)));
}

}  // namespace

NotchClaimer::NotchClaimer(NotchBus& bus, qint64 processId)
    : bus_(bus), text_(QString::fromStdString(NotchClaim::sender(static_cast<std::int32_t>(processId)))) {
    bus_.setReceiver({[this](const NotchMessage& message) { receive(message); },
                      [this](const QString& sender) { vanished(sender); }});
}

NotchClaimer::~NotchClaimer() {
    // The receiver's lambdas capture `this`, so they go before the members do.
    bus_.setReceiver({});
    for (const auto& [sender, pid] : claimants_) bus_.unwatch(sender);
    if (claimed_) bus_.post(qtText(NotchClaim::release), text_);
}

void NotchClaimer::setClaimed(bool claimed) {
    if (claimed == claimed_) return;
    claimed_ = claimed;
    bus_.post(qtText(claimed ? NotchClaim::claim : NotchClaim::release), text_);
}

void NotchClaimer::query() {
    bus_.post(qtText(NotchClaim::query), text_);
}

void NotchClaimer::receive(const NotchMessage& message) {
    if (message.name == qtText(NotchClaim::query)) {
        // Anyone may ask: the answer only repeats our own claim.
        if (claimed_) bus_.post(qtText(NotchClaim::claim), text_);
        return;
    }
    if (!verified(message)) return;
    const auto pid = *message.pid;
    if (message.name == qtText(NotchClaim::claim)) {
        // A sender already recorded is neither watched nor reported again, as when a holder
        // repeats its claim to answer a query.
        if (!claimants_.emplace(message.sender, pid).second) return;
        bus_.watch(message.sender);
        if (onClaim) onClaim(pid);
    } else if (message.name == qtText(NotchClaim::release)) {
        forget(message.sender);
    }
}

void NotchClaimer::vanished(const QString& sender) {
    forget(sender);
}

void NotchClaimer::forget(const QString& sender) {
    const auto found = claimants_.find(sender);
    if (found == claimants_.end()) return;
    // Copied first, since erasing invalidates `found`.
    const auto pid = found->second;
    claimants_.erase(found);
    bus_.unwatch(sender);
    if (onRelease) onRelease(pid);
}

}  // namespace kestrin::ui
