/*
 * Moves an installed app to the trash in a fixed order: confirm that it is ours, have it quit,
 * then move it. Each step runs only if the one before succeeded, so an app that is not ours is
 * never asked to quit and a running one is never moved. The steps are function values, which live
 * fills with the real ones.
 */
#include "PorvalisCore/Removal/Remover.h"

#include "KestrinKit/Files/TrashMove.h"
#include "Platform/Workspace/ReadKind.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Removal/AppControl.h"

namespace porvalis {

const char* Remover::Failure::what() const noexcept {
    switch (value) {
        case Case::notOurs:
            return "notOurs";
        case Case::didNotQuit:
            return "didNotQuit";
        case Case::trashRefused:
            return "trashRefused";
        case Case::notAnswering:
            return "notAnswering";
    }
    return "trashRefused";
}

Remover::Result Remover::remove(const std::filesystem::path& app, const std::string& id,
                                std::stop_token stop) const {
    const auto notAnswering = Result::failure(Failure::notAnswering(app.parent_path()));
    // An empty answer means that the path did not answer, as opposed to false, which means not
    // ours. The work holds copies, so it depends on neither this object nor the arguments staying
    // alive.
    const auto ours = reader->read<bool>(platform::ReadKind::ours(id), app,
                                         [isOurs = isOurs, app, id] { return isOurs(app, id); });
    if (!ours) return notAnswering;
    if (!*ours) return Result::failure(Failure::notOurs());
    // The stop request reaches only the wait for quitting; the move that follows does not look at
    // it.
    if (isRunning(id, app) && !quit(id, app, std::move(stop))) return Result::failure(Failure::didNotQuit());
    try {
        const auto moved = reader->read<std::filesystem::path>(platform::ReadKind::trash, app,
                                                               [trash = trash, app] { return trash(app); });
        // Success carries the path that the move returned; no answer is reported with the app's
        // parent folder, as in the first step.
        return moved ? Result::success(*moved) : notAnswering;
    } catch (const std::exception&) {
        // The reason is dropped: the person removing the app only learns that the move failed.
        return Result::failure(Failure::trashRefused());
    }
}

// Without a folder the app goes through TrashMove::trash, otherwise into the given folder, which
// the returned function owns.
std::function<std::filesystem::path(const std::filesystem::path&)> Remover::trashMove(
    std::optional<std::filesystem::path> folder) {
    if (!folder) return [](const std::filesystem::path& app) { return kestrin::TrashMove::trash(app); };
    return [folder = std::move(*folder)](const std::filesystem::path& app) {
        return kestrin::TrashMove::move(app, folder);
    };
}

Remover Remover::live(std::optional<std::filesystem::path> trashFolder) {
    return {&CodeCheck::isOurs, AppControl::running,
            [](const std::string& id, const std::filesystem::path& app, std::stop_token stop) {
                // Binds the fixed timeout, since remove passes only the identifier, the path and
                // the stop token.
                return AppControl::quit(id, app, AppControl::quitTimeout, std::move(stop));
            },
            trashMove(std::move(trashFolder))};
}

}  // namespace porvalis
