#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>
#include <optional>
#include <string_view>

namespace kestrin::ui {

// The kit's symbol images, named like the design's symbols and drawn by us as SVG paths in a
// 24 by 24 box: a stroked outline 2 wide with round ends, or a filled shape (even-odd).
struct Symbol {
    std::string_view path;
    bool filled = false;
};

class SymbolTable : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Symbols)
    QML_SINGLETON

public:
    using QObject::QObject;
    // None for a name the kit does not draw.
    static std::optional<Symbol> find(std::string_view name);
    // `{path, filled}`, or null for an unknown name.
    Q_INVOKABLE QVariant symbol(const QString& name) const;
    Q_INVOKABLE QStringList names() const;
};

}  // namespace kestrin::ui
