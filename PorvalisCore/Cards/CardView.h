#pragma once
#include <optional>
#include <string>
#include <variant>

namespace porvalis {

// What one card shows: its state line, its main control, the warning and menu flags, and the
// texts that assistive technologies read.
struct CardView {
    // The main control; the model's primary action dispatches on it.
    struct Control {
        // A progress ring in place of a button.
        struct Ring {
            std::optional<double> fraction;  // 0 to 1; none for an indeterminate ring
            bool stoppable = false;          // the user may stop the job
            friend bool operator==(const Ring&, const Ring&) = default;
        };
        struct Install {
            friend bool operator==(const Install&, const Install&) = default;
        };
        struct Open {
            friend bool operator==(const Open&, const Open&) = default;
        };
        struct Update {
            friend bool operator==(const Update&, const Update&) = default;
        };
        struct TryAgain {
            friend bool operator==(const TryAgain&, const TryAgain&) = default;
        };
        struct None {
            friend bool operator==(const None&, const None&) = default;
        };

        std::variant<Ring, Install, Open, Update, TryAgain, None> value;

        static Control ring(std::optional<double> fraction, bool stoppable) {
            return {Ring{fraction, stoppable}};
        }
        static Control install() { return {Install{}}; }
        static Control open() { return {Open{}}; }
        static Control update() { return {Update{}}; }
        static Control tryAgain() { return {TryAgain{}}; }
        static Control none() { return {None{}}; }

        friend bool operator==(const Control&, const Control&) = default;
    };

    std::string stateLine;
    Control control = Control::none();
    bool warning = false;  // the state line reports a failure
    bool showsMenu = false;
    std::optional<std::string> detailLine;
    std::string controlLabel;                  // the control's accessible label; may be empty
    std::optional<std::string> progressValue;  // the ring's accessible value, a percentage in words
    std::string accessibilityValue;

    friend bool operator==(const CardView&, const CardView&) = default;
};

}  // namespace porvalis
