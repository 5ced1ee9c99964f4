#pragma once
#include <string>
#include <vector>

#include "Porvalis/App/WindowList.h"

namespace porvalis::test {

// Windows for the delegate's tests: one main window that is shown, minimized or closed as the
// test says, and a settings window that is main-capable too, and a log of what the delegate asked ("open",
// "close", "activate" with its token).
struct FakeWindows {
    bool mainShown = false;
    bool minimized = false;
    bool settingsShown = false;
    std::vector<std::string> asked;

    WindowList list() {
        return {
            .mainVisible = [this] { return (mainShown && !minimized) || settingsShown; },
            .hasMain = [this] { return mainShown || settingsShown; },
            .openMain =
                [this] {
                    asked.push_back("open");
                    mainShown = true;
                    minimized = false;
                },
            .closeMainCapable =
                [this] {
                    asked.push_back("close");
                    mainShown = false;
                },
            .activate =
                [this](const std::string& token) {
                    asked.push_back(token.empty() ? "activate" : "activate " + token);
                },
        };
    }
};

}  // namespace porvalis::test
