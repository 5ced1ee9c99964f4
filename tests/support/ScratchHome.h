#pragma once
#include "tests/support/TempDir.h"

namespace support {

// A home and XDG folders of the test program's own, set in the environment for as long as the
// value lives, so no test reads or writes the user's settings or Applications folder.
class ScratchHome {
public:
    ScratchHome();

private:
    TempDir root_;
};

}  // namespace support
