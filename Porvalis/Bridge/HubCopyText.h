#pragma once
#include <QtQml/qqmlregistration.h>

#include "KestrinUI/Text/CopyText.h"

namespace porvalis {

// The hub's own texts in QML, read the way the kit's are: `HubCopy.text("bar.checkFailed")`, with
// the arguments of a text in order. Texts made of the model's state are the bridges' properties.
class HubCopyText : public kestrin::ui::CopyText {
    Q_OBJECT
    QML_NAMED_ELEMENT(HubCopy)
    QML_SINGLETON

public:
    // The hub's instance for an engine, owned by it.
    static HubCopyText* create(QQmlEngine*, QJSEngine*);

private:
    using CopyText::CopyText;
};

}  // namespace porvalis
