#pragma once
#include <variant>

#include "KestrinKit/Updates/AppcastEntry.h"

namespace kestrin {

// Which offered update, if any, the running copy should take.
struct UpdatePick {
    struct Offer {
        AppcastEntry entry;
        friend bool operator==(const Offer&, const Offer&) = default;
    };
    struct NothingNewer {
        friend bool operator==(const NothingNewer&, const NothingNewer&) = default;
    };

    std::variant<Offer, NothingNewer> value;

    static UpdatePick offer(AppcastEntry entry) { return {Offer{std::move(entry)}}; }
    static UpdatePick nothingNewer() { return {NothingNewer{}}; }

    // The entry to install; null for nothingNewer.
    const AppcastEntry* offered() const {
        const auto* offer = std::get_if<Offer>(&value);
        return offer ? &offer->entry : nullptr;
    }

    friend bool operator==(const UpdatePick&, const UpdatePick&) = default;
};

}  // namespace kestrin
