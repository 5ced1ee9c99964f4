/*
 * Holds the vector drawings behind the kit's symbol names and looks them up for C++ and QML. The
 * drawings sit in one constant table, so a lookup reads no file and changes no state. find scans
 * that table; symbol wraps its result for QML, turning the path into a QString and a miss into
 * null; names lists the same rows, so a name it returns can be handed back to symbol. A new symbol
 * takes one new row and no other change.
 */
#include "KestrinUI/Symbols/SymbolTable.h"

#include <QStringList>
#include <QVariantMap>

namespace kestrin::ui {
namespace {

// The name and the path both view string literals, which last as long as the program, so a Symbol
// copied out of a row stays valid.
struct Entry {
    std::string_view name;
    Symbol symbol;
};

const Entry entries[] = {
    {"checkmark", {"M5 12.5 L10 17.5 L19 7"}},
    {"xmark", {"M6 6 L18 18 M18 6 L6 18"}},
    // Two sheets, the back one peeking out above and to the left.
    {"doc.on.doc",
     {"M9 7 L9 5 A1.5 1.5 0 0 1 10.5 3.5 L18.5 3.5 A1.5 1.5 0 0 1 20 5 L20 15.5 A1.5 1.5 0 0 1 "
      "18.5 17 L16 17 M5.5 7 L14.5 7 A1.5 1.5 0 0 1 16 8.5 L16 19 A1.5 1.5 0 0 1 14.5 20.5 L5.5 20.5 "
      "A1.5 1.5 0 0 1 4 19 L4 8.5 A1.5 1.5 0 0 1 5.5 7 Z"}},
    {"plus", {"M12 5 L12 19 M5 12 L19 12"}},
    {"minus", {"M5 12 L19 12"}},
    {"chevron.right", {"M9 5 L16 12 L9 19"}},
    {"chevron.left", {"M15 5 L8 12 L15 19"}},
    {"chevron.down", {"M5 9 L12 16 L19 9"}},
    {"chevron.up", {"M5 15 L12 8 L19 15"}},
    {"arrow.down", {"M12 4 L12 19 M6 13 L12 19 L18 13"}},
    {"arrow.uturn.backward", {"M9 14 L4 9 L9 4 M4 9 L14.5 9 A5 5 0 0 1 14.5 19 L11 19"}},
    {"arrow.clockwise", {"M19 12 A7 7 0 1 1 15.5 5.9 M15.5 2 L16 6.2 L11.8 6.9"}},
    {"arrow.down.circle",
     {"M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M12 7 L12 16 M8.5 12.5 L12 16 L15.5 12.5"}},
    {"arrow.down.circle.fill",
     {"M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 Z M11 7 L13 7 L13 12.6 L15.3 10.3 L16.7 11.7 L12 16.4 L7.3 "
      "11.7 "
      "L8.7 10.3 L11 12.6 Z",
      true}},
    {"square.on.square", {"M8 8 L20 8 L20 20 L8 20 Z M16 8 L16 4 L4 4 L4 16 L8 16"}},
    {"magnifyingglass", {"M4 10.5 A6.5 6.5 0 1 0 17 10.5 A6.5 6.5 0 1 0 4 10.5 M15.2 15.2 L20 20"}},
    {"info.circle", {"M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M12 11 L12 17 M12 7.5 L12 7.6"}},
    {"trash",
     {"M4 6.5 L20 6.5 M9 6.5 L9 4 L15 4 L15 6.5 M6 6.5 L7 20 L17 20 L18 6.5 M10 10 L10 16.5 "
      "M14 10 L14 16.5"}},
    {"folder", {"M3 6.5 L3 18.5 L21 18.5 L21 8.5 L11.5 8.5 L9.5 5.5 L4 5.5 Z"}},
    {"exclamationmark.triangle.fill",
     {"M12 2.5 L22.5 20.5 L1.5 20.5 Z M11 8.5 L13 8.5 L12.6 14.5 L11.4 14.5 Z M11 16.5 L13 16.5 L13 18.5 "
      "L11 18.5 Z",
      true}},
    {"lock.fill",
     {"M5 11 L19 11 L19 21 L5 21 Z M7.5 11 L7.5 7.5 A4.5 4.5 0 0 1 16.5 7.5 L16.5 11 L14.5 11 L14.5 7.5 "
      "A2.5 2.5 0 0 0 9.5 7.5 L9.5 11 Z",
      true}},
    {"checkmark.circle.fill",
     {"M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 Z M7 12.3 L8.4 10.9 L10.6 13.1 L15.6 8.1 L17 9.5 L10.6 15.9 Z",
      true}},
    {"circle.fill", {"M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 Z", true}},
    {"ellipsis",
     {"M3.8 12 A2 2 0 1 0 7.8 12 A2 2 0 1 0 3.8 12 Z M10 12 A2 2 0 1 0 14 12 A2 2 0 1 0 10 12 Z M16.2 12 "
      "A2 2 0 1 0 20.2 12 A2 2 0 1 0 16.2 12 Z",
      true}},
    {"xmark.circle.fill",
     {"M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 Z M8.5 7.1 L7.1 8.5 L10.6 12 L7.1 15.5 L8.5 16.9 L12 13.4 "
      "L15.5 16.9 L16.9 15.5 L13.4 12 L16.9 8.5 L15.5 7.1 L12 10.6 Z",
      true}},
    {"chevron.up.chevron.down", {"M7 9.5 L12 4.5 L17 9.5 M7 14.5 L12 19.5 L17 14.5"}},
    {"wifi.slash",
     {"M2.1 9.1 A14 14 0 0 1 21.9 9.1 M5.64 12.64 A9 9 0 0 1 18.36 12.64 M9.17 16.17 A4 4 0 0 1 14.83 16.17 "
      "M12 19 L12 19.3 M4 4 L20 20"}},
    {"arrow.triangle.2.circlepath",
     {"M5 11 A7 7 0 0 1 17.5 7 M15 7 L18 7.5 L18.5 4.5 M19 13 A7 7 0 0 1 6.5 17 M9 17 L6 16.5 L5.5 19.5"}},
    {"square.grid.2x2",
     {"M4 4 L10.5 4 L10.5 10.5 L4 10.5 Z M13.5 4 L20 4 L20 10.5 L13.5 10.5 Z M4 13.5 L10.5 13.5 L10.5 20 "
      "L4 20 Z M13.5 13.5 L20 13.5 L20 20 L13.5 20 Z"}},
    {"key.fill",
     {"M2.5 12 A5 5 0 1 0 12.5 12 A5 5 0 1 0 2.5 12 Z M5.7 12 A1.8 1.8 0 1 0 9.3 12 A1.8 1.8 0 1 0 5.7 12 Z "
      "M12.5 10.7 L21.5 10.7 L21.5 15.8 L19.4 15.8 L19.4 13.3 L18.2 13.3 L18.2 15 L16.2 15 L16.2 13.3 L12.5 "
      "13.3 Z",
      true}},
    // A ring with eight teeth around a hub.
    {"gearshape",
     {"M9 12 A3 3 0 1 0 15 12 A3 3 0 1 0 9 12 M5 12 A7 7 0 1 0 19 12 A7 7 0 1 0 5 12 M12 2.5 L12 5 M12 19 "
      "L12 21.5 M2.5 12 L5 12 M19 12 L21.5 12 M5.3 5.3 L7 7 M17 17 L18.7 18.7 M18.7 5.3 L17 7 M7 17 L5.3 "
      "18.7"}},
    {"power", {"M12 3 L12 12 M7.05 8.05 A7 7 0 1 0 16.95 8.05"}},
    {"display", {"M3 4.5 L21 4.5 L21 16 L3 16 Z M12 16 L12 19.5 M7.5 19.5 L16.5 19.5"}},
    {"hand.raised",
     {"M7 13 L7 6.5 A1.5 1.5 0 0 1 10 6.5 L10 11 M10 11 L10 4.5 A1.5 1.5 0 0 1 13 4.5 L13 11 M13 11 L13 5.5 "
      "A1.5 1.5 0 0 1 16 5.5 L16 12 M16 12 L16 8.5 A1.5 1.5 0 0 1 19 8.5 L19 14 A7 7 0 0 1 12 21 A7 7 0 0 1 "
      "6 "
      "17.5 L3.8 13.4 A1.4 1.4 0 0 1 6.2 12 L7 13.3"}},
};

}  // namespace

// The comparison is exact and minds case: plus is found, Plus is not.
std::optional<Symbol> SymbolTable::find(std::string_view name) {
    for (const auto& entry : entries) {
        if (entry.name == name) return entry.symbol;
    }
    return std::nullopt;
}

// For checkmark this gives the path M5 12.5 L10 17.5 L19 7 and filled false.
QVariant SymbolTable::symbol(const QString& name) const {
    const auto found = find(name.toStdString());
    // A variant holding nullptr reaches QML as null; a default-constructed QVariant would arrive
    // as undefined.
    if (!found) return QVariant::fromValue(nullptr);
    // A string_view promises no terminating zero, so its size is passed along. Latin-1 is enough
    // because the paths are plain ASCII.
    return QVariantMap{{QStringLiteral("path"),
                        QString::fromLatin1(found->path.data(), static_cast<qsizetype>(found->path.size()))},
                       {QStringLiteral("filled"), found->filled}};
}

// The order is that of the table, not alphabetical.
QStringList SymbolTable::names() const {
    QStringList all;
    for (const auto& entry : entries) {
        all.append(QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
    }
    return all;
}

}  // namespace kestrin::ui
