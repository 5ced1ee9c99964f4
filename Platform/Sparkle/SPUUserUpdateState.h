#pragma once
#include "Platform/Sparkle/SPUUpdateCheck.h"

namespace platform {

// How far an offered update has come when it is shown, and which check found it.
struct SPUUserUpdateState {
    enum class Stage { notDownloaded, downloaded, installing };
    Stage stage = Stage::notDownloaded;
    bool userInitiated = false;

    friend bool operator==(const SPUUserUpdateState&, const SPUUserUpdateState&) = default;
};

}  // namespace platform
