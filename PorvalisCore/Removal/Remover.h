#pragma once
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>

#include "Platform/Workspace/PlaceReader.h"

namespace porvalis {

// Removes an app of the box: refuses a bundle that is not the maker's, quits the app first when
// it runs from that very location, then moves the bundle away. The system is reached only
// through the four operations, so tests supply their own. The two that read the bundle (the seal
// check, which hashes it, and the move) run through `reader`, so a bundle on a mount that hangs
// ends the removal within the reader's bound and holds no caller's thread.
struct Remover {
    // Why a removal did not finish; nothing after the failing step was done.
    struct Failure : std::exception {
        // notAnswering: the bundle's folder did not answer within the reader's bound (a mount that
        // hangs); the move may still end there later, which the next scan shows.
        enum class Case { notOurs, didNotQuit, trashRefused, notAnswering };
        Case value;
        std::filesystem::path folder;  // notAnswering: the folder that holds the bundle

        explicit Failure(Case value, std::filesystem::path folder = {})
            : value(value), folder(std::move(folder)) {}
        static Failure notOurs() { return Failure(Case::notOurs); }
        static Failure didNotQuit() { return Failure(Case::didNotQuit); }
        static Failure trashRefused() { return Failure(Case::trashRefused); }
        static Failure notAnswering(std::filesystem::path folder) {
            return Failure(Case::notAnswering, std::move(folder));
        }

        // The case name.
        const char* what() const noexcept override;
        friend bool operator==(const Failure& a, const Failure& b) {
            return a.value == b.value && a.folder == b.folder;
        }
    };

    // The bundle's new location, or why it was not moved.
    struct Result {
        std::variant<std::filesystem::path, Failure> value;

        static Result success(std::filesystem::path location) { return {std::move(location)}; }
        static Result failure(Failure failure) { return {failure}; }
        const std::filesystem::path* location() const { return std::get_if<std::filesystem::path>(&value); }
        const Failure* failure() const { return std::get_if<Failure>(&value); }
        friend bool operator==(const Result&, const Result&) = default;
    };

    // Note the argument orders: the ours-test takes the location first, the others the identifier.
    std::function<bool(const std::filesystem::path& app, const std::string& id)> isOurs;
    std::function<bool(const std::string& id, const std::filesystem::path& app)> isRunning;
    // Asks the instances at this location to quit; answers whether they all ended. A stop request
    // ends the wait, answering false.
    std::function<bool(const std::string& id, const std::filesystem::path& app, std::stop_token stop)> quit;
    // Moves the bundle away and answers its new location; throws when it could not.
    std::function<std::filesystem::path(const std::filesystem::path& app)> trash;
    // Never null; outlives the removals that use it.
    const platform::PlaceReader* reader = &platform::PlaceReader::live();

    // Never throws; whatever `trash` throws becomes trashRefused. A stop request while waiting for
    // the app to quit gives didNotQuit. A bundle whose place does not answer gives notAnswering, at
    // once while it still does not.
    Result remove(const std::filesystem::path& app, const std::string& id, std::stop_token stop = {}) const;

    // A `trash` operation: into the Trash of the bundle's volume, or with a folder, into that
    // folder under a free name. Nothing is ever replaced; every failure is thrown.
    static std::function<std::filesystem::path(const std::filesystem::path&)> trashMove(
        std::optional<std::filesystem::path> folder);

    // The application's remover: the maker's seal with the identifier, the instances that run
    // from the bundle, quitting them within AppControl::quitTimeout, and trashMove(folder).
    static Remover live(std::optional<std::filesystem::path> trashFolder);
};

}  // namespace porvalis

template <>
struct std::hash<porvalis::Remover::Failure> {
    std::size_t operator()(const porvalis::Remover::Failure& failure) const noexcept {
        return std::hash<int>()(static_cast<int>(failure.value));
    }
};
