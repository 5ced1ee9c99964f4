/*
 * Turns a failure into the title, detail and retry flag shown for it. Failure::texts picks by
 * kind: install and remove failures go to a helper that picks again by cause, while the two update
 * failures are answered on the spot. No state is kept, so the texts are built anew on each call.
 * The visitors have no catch-all, so a new failure kind or install cause needs its own branch here
 * before the code compiles.
 */
#include "PorvalisCore/Cards/Failure.h"

#include <string>

#include "KestrinKit/Text/Formatting.h"
#include "KestrinKit/Variants/Overloaded.h"
#include "PorvalisCore/Cards/CardInput.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

namespace {

using kestrin::Overloaded;

// Each branch fills title, detail and retry, in that order. Retry is false for just three causes,
// TooOld, NotAvailable and OlderInstalled. The branches capture by reference, which works because
// std::visit runs the chosen one before this function returns.
Failure::Texts installTexts(const InstallFailure& failure, const CardInput& card,
                            std::string_view supportEmail) {
    const std::string& name = card.row.name;
    using F = InstallFailure;
    return std::visit(
        Overloaded{
            // The detail a verification or other failure carries is for the log, never shown.
            [&](const F::Verification&) -> Failure::Texts {
                return {Copy::Porvalis::failVerify(), Copy::Porvalis::failVerifyDetail(name, supportEmail),
                        true};
            },
            [&](const F::Other&) -> Failure::Texts {
                return {Copy::Porvalis::failVerify(), Copy::Porvalis::failVerifyDetail(name, supportEmail),
                        true};
            },
            [&](const F::NotEnoughSpace& c) -> Failure::Texts {
                return {Copy::Porvalis::failSpace(),
                        Copy::Porvalis::failSpaceDetail(name, kestrin::Formatting::bytes(c.needed)), true};
            },
            [&](const F::NameTaken& c) -> Failure::Texts {
                // Both cases share the title; couldBefore matters only for a changeable copy.
                return {Copy::Porvalis::failInstall(),
                        c.changeableCopy ? Copy::Porvalis::failChangeableCopyDetail(name, c.couldBefore)
                                         : Copy::Porvalis::failNameTakenDetail(name),
                        true};
            },
            // The row's minimum speaks for the catalog as it is now, not the one the job saw.
            [&](const F::TooOld&) -> Failure::Texts {
                const auto major = card.row.minimumMajor();
                // Major 14 and minor 5 give "14.5". The required version is a major alone, and the
                // same value goes into title and detail so that the two agree.
                const auto thisMac = std::to_string(card.os.major) + "." + std::to_string(card.os.minor);
                return {Copy::Porvalis::cardNeedsMacOS(major),
                        Copy::Porvalis::failTooOldDetail(name, major, thisMac), false};
            },
            [&](const F::Offline&) -> Failure::Texts {
                return {Copy::Porvalis::failDownload(), Copy::Porvalis::failOfflineDetail(), true};
            },
            [&](const F::Server&) -> Failure::Texts {
                return {Copy::Porvalis::failDownload(), Copy::Porvalis::failServerDetail(), true};
            },
            [&](const F::Slow&) -> Failure::Texts {
                return {Copy::Porvalis::failDownload(), Copy::Porvalis::failSlowDetail(), true};
            },
            [&](const F::Checksum&) -> Failure::Texts {
                return {Copy::Porvalis::failDamaged(), Copy::Porvalis::failDamagedDetail(), true};
            },
            [&](const F::NotWritable&) -> Failure::Texts {
                return {Copy::Porvalis::failInstall(), Copy::Porvalis::failWritableDetail(), true};
            },
            [&](const F::SharedRoot& c) -> Failure::Texts {
                return {Copy::Porvalis::failInstall(), Copy::Porvalis::failSharedRootDetail(c.folder), true};
            },
            [&](const F::RootNotAnswering& c) -> Failure::Texts {
                return {Copy::Porvalis::failInstall(), Copy::Porvalis::failRootNotAnsweringDetail(c.folder),
                        true};
            },
            [&](const F::NameNotAnswering&) -> Failure::Texts {
                return {Copy::Porvalis::failInstall(), Copy::Porvalis::failNameNotAnsweringDetail(name),
                        true};
            },
            [&](const F::NotAvailable&) -> Failure::Texts {
                return {Copy::Porvalis::cardComingSoon(), Copy::Porvalis::cardComingSoon(), false};
            },
            [&](const F::OlderInstalled&) -> Failure::Texts {
                return {Copy::Porvalis::failInstall(), Copy::Porvalis::failOlderDetail(name), false};
            },
        },
        failure.value());
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// missing cause. Only notOurs refuses a retry, and failure.folder is read for notAnswering alone.
Failure::Texts removeTexts(const Remover::Failure& failure, const std::string& name) {
    switch (failure.value) {
        case Remover::Failure::Case::notOurs:
            return {Copy::Porvalis::failRemove(), Copy::Porvalis::failNotOursDetail(name), false};
        case Remover::Failure::Case::didNotQuit:
            return {Copy::Porvalis::failRemove(), Copy::Porvalis::failDidNotQuit(name), true};
        case Remover::Failure::Case::notAnswering:
            return {Copy::Porvalis::failRemove(),
                    Copy::Porvalis::failRemoveNotAnsweringDetail(name, failure.folder), true};
        // Leaves the switch for the return below it, which also covers a value outside the
        // enumerators, so every path returns texts.
        case Remover::Failure::Case::trashRefused:
            break;
    }
    return {Copy::Porvalis::failRemove(), Copy::Porvalis::failTrashDetail(name), true};
}

}  // namespace

// The pointer leads into this Failure: it is valid only while the object lives and its value is
// not reassigned. Null for a remove or update failure.
const InstallFailure* Failure::installFailure() const {
    const auto* install = std::get_if<Install>(&value);
    return install ? &install->failure : nullptr;
}

Failure::Texts Failure::texts(const CardInput& card, std::string_view supportEmail) const {
    const std::string& name = card.row.name;
    // std::visit needs the same result type from all branches. Those that return a braced list
    // must spell the type out, since none can be deduced from it.
    return std::visit(
        Overloaded{
            [&](const Install& c) { return installTexts(c.failure, card, supportEmail); },
            [&](const Remove& c) { return removeTexts(c.failure, name); },
            [&](const Update&) -> Texts {
                return {Copy::Porvalis::failUpdate(), Copy::Porvalis::failUpdateDetail(name), true};
            },
            [&](const UpdatingElsewhere&) -> Texts {
                // No retry here, unlike the unfinished update above: the app's own update is
                // already running.
                return {Copy::Porvalis::failUpdatingElsewhere(),
                        Copy::Porvalis::failUpdatingElsewhereDetail(name), false};
            },
        },
        value);
}

}  // namespace porvalis
