/*
 * Moves items to the Trash, into a folder and back, and reports refusals as Failure. move and
 * putBack test for the plain obstacles, then rely on a rename that does not replace and whose
 * result is translated into a Failure. A name that freeName found free can be taken before that
 * rename; move then fails with occupied instead of trying the next name.
 */
#include "KestrinKit/Files/TrashMove.h"

#include <sys/stat.h>
#include <system_error>
#include <utility>

#include "Platform/Files/Rename.h"
#include "Platform/Files/Trash.h"
#include "Platform/Files/Volume.h"

namespace kestrin::TrashMove {
namespace {

namespace fs = std::filesystem;

std::string textOf(
    const std::variant<Failure::Failed, Failure::NoTrash, Failure::OtherVolume, Failure::Occupied>& value) {
    struct Text {
        std::string operator()(const Failure::Failed& f) const {
            return "failed(" + std::to_string(f.error) + ")";
        }
        std::string operator()(const Failure::NoTrash&) const { return "noTrash"; }
        std::string operator()(const Failure::OtherVolume&) const { return "otherVolume"; }
        std::string operator()(const Failure::Occupied&) const { return "occupied"; }
    };
    // std::visit needs an overload for every alternative, so adding one to the variant means
    // adding one to Text.
    return std::visit(Text{}, value);
}

void renameExclusively(const fs::path& from, const fs::path& to) {
    const auto result = platform::renameExclusively(from, to);
    if (result.isMoved()) return;
    if (result == platform::RenameResult::taken()) throw Failure::occupied();
    if (result == platform::RenameResult::otherVolume()) throw Failure::otherVolume();
    // What remains must hold Failed; std::get throws std::bad_variant_access for anything else.
    throw Failure::failed(std::get<platform::RenameResult::Failed>(result.value).error);
}

}  // namespace

// The parameter has been moved from by the time the text is made, hence `this->value`. This relies
// on `value` being declared before text_.
Failure::Failure(std::variant<Failed, NoTrash, OtherVolume, Occupied> value)
    : value(std::move(value)), text_(textOf(this->value)) {}

fs::path trash(const fs::path& item) {
    if (!hasTrash(item)) throw Failure::noTrash();
    return platform::moveToTrash(item);
}

fs::path move(const fs::path& item, const fs::path& folder) {
    if (!sameVolume(item, folder)) throw Failure::otherVolume();
    const auto destination = freeName(item.filename().string(), folder, TrashMove::exists);
    renameExclusively(item, destination);
    return destination;
}

void putBack(const fs::path& item, const fs::path& target) {
    // An early answer only; the exclusive rename below covers an item that appears after this
    // test.
    if (TrashMove::exists(target)) throw Failure::occupied();
    fs::create_directories(target.parent_path());
    renameExclusively(item, target);
}

fs::path freeName(const std::string& name, const fs::path& folder,
                  const std::function<bool(const fs::path&)>& taken) {
    auto candidate = folder / name;
    const fs::path whole(name);
    // Only the last extension is split off: "a.tar.gz" becomes "a.tar 2.gz", and ".profile", which
    // has none, becomes ".profile 2".
    const auto base = whole.stem().string();
    const auto extension = whole.extension().string();
    for (int number = 2; taken(candidate); ++number) {
        candidate = folder / (base + " " + std::to_string(number) + extension);
    }
    return candidate;
}

bool exists(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool sameVolume(const fs::path& item, const fs::path& folder) {
    return platform::Volume::same(item, folder);
}

bool hasTrash(const fs::path& item) {
    // Made absolute first, because a bare relative name has an empty parent.
    const auto parent = fs::absolute(item).lexically_normal().parent_path();
    // An unknown answer also differs from false, so only a volume known to be writable passes.
    if (platform::Volume::isReadOnly(parent) != false) return false;
    return platform::trashFolder(item).has_value();
}

}  // namespace kestrin::TrashMove
