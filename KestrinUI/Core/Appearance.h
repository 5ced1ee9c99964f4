#pragma once

namespace kestrin::ui {

// The look colours are resolved for. `unknown` (the desktop gave no answer) resolves as light.
enum class Appearance { light, dark, unknown };

}  // namespace kestrin::ui
