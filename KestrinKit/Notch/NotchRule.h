#pragma once

// Whether a notch panel may show: only when both of its conditions hold.
namespace kestrin::NotchRule {

constexpr bool allows(bool first, bool second) {
    return first && second;
}

}  // namespace kestrin::NotchRule
