#pragma once

namespace kestrin {

// The state of one tick box or of a group of them; `mixed` when some but not all are ticked.
enum class TickState { on, off, mixed };

}  // namespace kestrin
