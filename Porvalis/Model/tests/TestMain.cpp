#include <gmock/gmock.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <filesystem>
#include <system_error>

#include "Platform/Files/XdgFolders.h"

// The model's tests run with a core application and no display, in a home and XDG folders of
// their own, so no test reads or writes the user's settings or Applications folder.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    auto pattern = (platform::temporaryFolder() / "porvalis-model-tests-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 2;
    const fs::path scratch(pattern);
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", "home"},
                   {"XDG_CONFIG_HOME", "config"},
                   {"XDG_DATA_HOME", "data"},
                   {"XDG_CACHE_HOME", "cache"},
                   {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& entry : folders) {
        fs::create_directories(scratch / entry.folder);
        ::setenv(entry.variable, (scratch / entry.folder).c_str(), 1);
    }
    fs::permissions(scratch / "runtime", fs::perms::owner_all);

    QCoreApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return result;
}
