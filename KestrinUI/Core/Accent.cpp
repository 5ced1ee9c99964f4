/*
 * Keeps one accent pair and answers each colour request from its dark or light stops, chosen in
 * one place.
 */
#include "KestrinUI/Core/Accent.h"

#include <utility>

namespace kestrin::ui {

Accent::Accent() : pair_(AccentPair::orvey()) {}

Accent::Accent(AccentPair pair) : pair_(std::move(pair)) {}

const AccentPair::Stops& Accent::stops(Appearance appearance) const {
    // Testing for dark alone sends `unknown` to the light stops.
    return appearance == Appearance::dark ? pair_.dark : pair_.light;
}

std::uint32_t Accent::top(Appearance appearance) const {
    return stops(appearance).top;
}

std::uint32_t Accent::bottom(Appearance appearance) const {
    return stops(appearance).bottom;
}

std::uint32_t Accent::ink(Appearance appearance) const {
    return stops(appearance).ink;
}

}  // namespace kestrin::ui
