#pragma once
#include <QString>
#include <string_view>

namespace kestrin::ui {

// A UTF-8 text from below Qt as a QString: the one conversion at the boundary.
inline QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace kestrin::ui
