#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

// The actions Porvalis offers to scripts (over the session bus): open an installed app of the
// box, check the installed apps for updates, and name the box's apps. They run on the main thread
// against the one live model, which the delegate hands over once launching has finished; before
// that every action fails as not ready. Only catalog ids are accepted.
class AppIntents {
public:
    struct Failure {
        enum class Kind {
            notReady,
            notInBox,
            notInstalled,
            offline,
            changed,
            heldForWriting,
            gone,
            othersCanChange,
            unanswered,
            notOpened
        } kind;
        std::string message;  // localized
        friend bool operator==(const Failure&, const Failure&) = default;
    };
    template <typename T>
    using Result = std::variant<T, Failure>;
    using Apps = std::vector<std::pair<std::string, std::string>>;  // id, name

    // `model` answers the live model, or null before launching has finished.
    explicit AppIntents(std::function<PorvalisModel*()> model);

    // Opens the app when its card offers Open, as the last scan left the cards (a scan per call
    // would hold the window up). A card that offers no Open answers at once: `unanswered` or
    // `othersCanChange` with the card's own words while it says its copy does not answer or is
    // refused, else `notInstalled`. `done` gets the answer on the main thread once the open has
    // ended: the app's name when it started (or was brought forward); `changed` or `heldForWriting`
    // with the card's words, as the scan's refusal of the copy is answered, or `gone`,
    // `othersCanChange` or `unanswered` with the text the window shows, when the check before the
    // start refused the copy; `notOpened` when the system could not start it (with the window's
    // words when its program was busy), or when the model went away before it was started. An
    // unknown id is quoted in the failure up to quotedLength characters.
    void openApp(const std::string& id, std::function<void(Result<std::string>)> done) const;
    // A forced catalog load and update check; `done` gets the summary sentence on the main thread
    // once no check runs any more: a check that ran before (the launch's) holds the apps it is
    // asking, and this check's answer for them is the one that check finds. Scripts call it in
    // loops, and each check asks every app's feed: calls made while one runs share it, and for
    // `answerKept` after one that reached the feeds ended, the summary of the cards as they are then
    // is given without checking; a failure is never given again.
    void checkForAppUpdates(std::function<void(Result<std::string>)> done) const;
    // The cards among `ids`, in the cards' order; unknown ids are left out.
    Result<Apps> apps(const std::vector<std::string>& ids) const;
    Result<Apps> suggestedApps() const;

    // The D-Bus error name of a failure kind, after the interface's name.
    static std::string errorName(Failure::Kind kind);

    static constexpr std::size_t quotedLength = 100;
    static constexpr std::chrono::minutes answerKept{1};

private:
    // The check of these actions under way, or whether one ended within `answerKept`; copies share it.
    struct Check {
        std::vector<std::function<void(Result<std::string>)>> waiting;  // callers while it runs
        bool kept = false;
    };

    std::function<PorvalisModel*()> model_;
    std::shared_ptr<Check> check_ = std::make_shared<Check>();
};

}  // namespace porvalis
