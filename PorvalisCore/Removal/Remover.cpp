#include "PorvalisCore/Removal/Remover.h"

namespace porvalis {

const char* Remover::Failure::what() const noexcept {
    switch (value) {
        case Case::notOurs:
            return "notOurs";
        case Case::didNotQuit:
            return "didNotQuit";
        case Case::trashRefused:
            return "trashRefused";
    }
    return "trashRefused";
}

Remover::Result Remover::remove(const std::filesystem::path& app, const std::string& id) const {
    if (!isOurs(app, id)) return Result::failure(Failure::notOurs());
    if (isRunning(id, app) && !quit(id, app)) return Result::failure(Failure::didNotQuit());
    try {
        return Result::success(trash(app));
    } catch (const std::exception&) {
        // The reason is dropped: the person removing the app only learns that the move failed.
        return Result::failure(Failure::trashRefused());
    }
}

}  // namespace porvalis
