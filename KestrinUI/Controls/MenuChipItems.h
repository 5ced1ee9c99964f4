#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace kestrin::ui {

// What a menu chip's menu holds, flattened for a menu without sections: a divider before every
// section but the first, then the section's header as a disabled bold item when it has one and
// options, then its options. Only options equal to the selection carry the check. The option
// lookup is shared with the chip picker: a selection that is not among the options finds nothing.
class MenuChipItems : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    struct Option {
        QVariant value;
        QString label;
        bool disabled = false;
    };
    struct Section {
        std::optional<QString> header;
        std::vector<Option> options;
    };
    struct Item {
        enum class Kind { divider, header, option };
        Kind kind = Kind::option;
        QString text;
        QVariant value;
        bool checked = false;
        bool enabled = true;
        friend bool operator==(const Item&, const Item&) = default;
    };

    static std::vector<Item> flatten(const std::vector<Section>& sections, const QVariant& selection);

    // In QML: sections as [{header (string or undefined), options: [{value, label, disabled}]}];
    // items as {kind: "divider" | "header" | "option", text, value, checked, enabled}.
    Q_INVOKABLE QVariantList items(const QVariantList& sections, const QVariant& selection) const;
    // The position of the option equal to the selection, or −1.
    Q_INVOKABLE int indexOf(const QVariantList& options, const QVariant& selection) const;
};

}  // namespace kestrin::ui
