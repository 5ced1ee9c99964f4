#pragma once
#include <string>
#include <vector>

#include "Porvalis/App/WindowList.h"

namespace porvalis::test {

// Windows for the delegate's tests: one main window that is shown, minimized or closed as the
// test says, and a log of what the delegate asked ("open", "close", "activate").
struct FakeWindows {
    bool mainShown = false;
    bool minimized = false;
    std::vector<std::string> asked;

    WindowList list() {
        return {
            .mainVisible = [this] { return mainShown && !minimized; },
            .hasMain = [this] { return mainShown; },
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
            .activate = [this] { asked.push_back("activate"); },
        };
    }
};

}  // namespace porvalis::test
