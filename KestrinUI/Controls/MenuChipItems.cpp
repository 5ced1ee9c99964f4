/*
 * Turns sectioned menu data into one flat list and marks the selected option. items() reads QML
 * maps into Section values, flatten() builds the list from them, and the result is converted back
 * to maps for QML. indexOf() matches with the same comparison, so the check mark and the looked-up
 * position agree.
 */
#include "KestrinUI/Controls/MenuChipItems.h"

#include <QVariantMap>

namespace kestrin::ui {
namespace {

QString kindName(MenuChipItems::Item::Kind kind) {
    switch (kind) {
        case MenuChipItems::Item::Kind::divider:
            return QStringLiteral("divider");
        case MenuChipItems::Item::Kind::header:
            return QStringLiteral("header");
        case MenuChipItems::Item::Kind::option:
            break;
    }
    return QStringLiteral("option");
}

// QML hands numbers over as doubles or ints alike: compare them as QVariant does, by value.
bool same(const QVariant& a, const QVariant& b) {
    // An invalid value matches nothing, not even another invalid one, so with no selection an
    // option lacking a value stays unchecked.
    return a.isValid() && b.isValid() && QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

}  // namespace

// A headed section with two options followed by a plain one with a single option gives header,
// option, option, divider, option. Equal values in several options are all checked.
std::vector<MenuChipItems::Item> MenuChipItems::flatten(const std::vector<Section>& sections,
                                                        const QVariant& selection) {
    std::vector<Item> items;
    for (std::size_t index = 0; index < sections.size(); ++index) {
        const auto& section = sections[index];
        // Depends on position alone, so a section without options still gets its divider.
        if (index > 0) items.push_back({Item::Kind::divider, {}, {}, false, false});
        if (section.header && !section.options.empty()) {
            items.push_back({Item::Kind::header, *section.header, {}, false, false});
        }
        for (const auto& option : section.options) {
            items.push_back({Item::Kind::option, option.label, option.value, same(option.value, selection),
                             !option.disabled});
        }
    }
    return items;
}

QVariantList MenuChipItems::items(const QVariantList& sections, const QVariant& selection) const {
    std::vector<Section> read;
    for (const auto& entry : sections) {
        const auto map = entry.toMap();
        Section section;
        const auto header = map.value(QStringLiteral("header"));
        // Undefined and null from QML both mean no header.
        if (header.isValid() && !header.isNull()) section.header = header.toString();
        for (const auto& option : map.value(QStringLiteral("options")).toList()) {
            const auto fields = option.toMap();
            // Missing keys fall back to an invalid value, an empty label and an enabled option.
            section.options.push_back({fields.value(QStringLiteral("value")),
                                       fields.value(QStringLiteral("label")).toString(),
                                       fields.value(QStringLiteral("disabled")).toBool()});
        }
        read.push_back(std::move(section));
    }
    QVariantList made;
    for (const auto& item : flatten(read, selection)) {
        made.append(QVariantMap{{QStringLiteral("kind"), kindName(item.kind)},
                                {QStringLiteral("text"), item.text},
                                {QStringLiteral("value"), item.value},
                                {QStringLiteral("checked"), item.checked},
                                {QStringLiteral("enabled"), item.enabled}});
    }
    return made;
}

int MenuChipItems::indexOf(const QVariantList& options, const QVariant& selection) const {
    for (qsizetype index = 0; index < options.size(); ++index) {
        // The first match wins when values repeat.
        if (same(options[index], selection)) return static_cast<int>(index);
    }
    return -1;
}

}  // namespace kestrin::ui
