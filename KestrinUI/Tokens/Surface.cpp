#include "KestrinUI/Tokens/Surface.h"

#include "KestrinUI/Tokens/Hex.h"

namespace kestrin::ui {

QColor Surface::hex(quint32 rgb, double alpha) const {
    return ui::hex(rgb, alpha);
}

}  // namespace kestrin::ui
