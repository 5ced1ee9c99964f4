#pragma once
#include <QtQml/qqmlregistration.h>
#include <QString>

#include "KestrinUI/Core/Accent.h"
#include "Porvalis/Bridge/ModelBridge.h"
#include "Porvalis/Pieces/MainControlLook.h"
#include "PorvalisCore/Cards/CardInput.h"
#include "PorvalisCore/Cards/CardView.h"

namespace porvalis {

// One card's values as QML binds them (a grid tile, the detail page's control and state line),
// read from the model's card table row of `cardId`: announced again when that row changes, the
// table is reset or the just-installed marks change, never for other cards. And the card's
// actions. `exists` is false when the model has no card of that id. Main thread.
class TileSource : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cardId READ cardId WRITE setCardId NOTIFY cardIdChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString accentName READ accentName NOTIFY changed)
    // `AccentPair::named` of the row's accent: the fallback pair for an unknown name.
    Q_PROPERTY(kestrin::ui::Accent accent READ accent NOTIFY changed)
    Q_PROPERTY(QString installedPath READ installedPath NOTIFY changed)
    // AppIcons::shownIcon of the installed copy.
    Q_PROPERTY(QString installedIcon READ installedIcon NOTIFY changed)
    Q_PROPERTY(QString stateLine READ stateLine NOTIFY changed)
    Q_PROPERTY(bool warning READ warning NOTIFY changed)
    Q_PROPERTY(bool justInstalled READ justInstalled NOTIFY changed)
    // `tileLine`: its text, whether it is drawn as a warning, and its line limit (0: none).
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(bool lineWarning READ lineWarning NOTIFY changed)
    Q_PROPERTY(int lineLimit READ lineLimit NOTIFY changed)
    // The More button shows, with its entries for the copy the model handles (handledCopy).
    Q_PROPERTY(bool showsMenu READ showsMenu NOTIFY changed)
    // The copy answers (PorvalisModel::allows): its entries, which need its files, are offered.
    Q_PROPERTY(bool answers READ answers NOTIFY changed)
    // The card button's description, as AT-SPI has no value or hint for a button: the card's
    // accessibility value, then "Opens details".
    Q_PROPERTY(QString accessibilityDescription READ accessibilityDescription NOTIFY changed)
    Q_PROPERTY(porvalis::MainControlLook control READ control NOTIFY changed)
    // The main control in its large form, as the detail page shows it.
    Q_PROPERTY(porvalis::MainControlLook largeControl READ largeControl NOTIFY changed)

public:
    explicit TileSource(QObject* parent = nullptr);

    QString cardId() const { return cardId_; }
    void setCardId(const QString& id);

    bool exists() const;
    QString name() const;
    QString accentName() const;
    kestrin::ui::Accent accent() const;
    QString installedPath() const;
    QString installedIcon() const;
    QString stateLine() const;
    bool warning() const;
    bool justInstalled() const;
    QString line() const;
    bool lineWarning() const;
    int lineLimit() const;
    bool showsMenu() const;
    bool answers() const;
    QString accessibilityDescription() const;
    MainControlLook control() const;
    MainControlLook largeControl() const;

    // Opens the card's detail page.
    Q_INVOKABLE void openDetail() const;
    // The card's main button: the model decides now what it does.
    Q_INVOKABLE void primaryAction(const QString& id) const;
    // Shows the copy the model handles in the file manager, as the model allows it.
    Q_INVOKABLE void reveal() const;
    // Asks for the removal confirmation, as the model allows it.
    Q_INVOKABLE void remove() const;

signals:
    void cardIdChanged();
    void changed();

private:
    // Finds the card's row again and announces every property.
    void reload();
    // The row's card and view; null without one.
    const CardInput* card() const;
    const CardView* view() const;

    QString cardId_;
    int row_ = -1;
};

}  // namespace porvalis
