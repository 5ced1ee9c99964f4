#pragma once
#include <QString>
#include <string>

namespace kestrin::ui {

// A UTF-8 text from below Qt as a QString: the one conversion at the boundary.
inline QString qtText(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace kestrin::ui
