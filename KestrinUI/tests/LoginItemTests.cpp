#include "KestrinUI/System/LoginItem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace LoginItem = kestrin::ui::LoginItem;

class LoginItemTest : public ::testing::Test {
protected:
    void entry(const std::string& id, const std::string& text) const {
        std::filesystem::create_directories(dir_.path() / "autostart");
        std::ofstream(dir_.path() / "autostart" / (id + ".desktop")) << text;
    }

    support::TempDir dir_;
    support::ScopedEnv env_{{"XDG_CONFIG_HOME", dir_.path().string()},
                            {"XDG_DATA_HOME", (dir_.path() / "data").string()}};
};

TEST_F(LoginItemTest, AHelperIsOnOnlyWhenItsEntryIsOn) {
    entry("on", "[Desktop Entry]\nExec=x\n");
    entry("hidden", "[Desktop Entry]\nExec=x\nHidden=true\n");
    entry("off", "[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=false\n");
    const struct {
        const char* id;
        bool on;
    } cases[] = {{"on", true},      {"hidden", false}, {"off", false},
                 {"absent", false}, {"../on", false},  {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LoginItem::helperIsOn(c.id), c.on);
    }
}

TEST_F(LoginItemTest, AHelperThatIsNotInTheBundleCannotBeTurnedOn) {
    EXPECT_THROW(LoginItem::setHelper("com.quellmark.kestrin.nohelper", true, false), std::system_error);
    EXPECT_FALSE(
        std::filesystem::exists(dir_.path() / "autostart" / "com.quellmark.kestrin.nohelper.desktop"));
    entry("com.quellmark.kestrin.gone", "[Desktop Entry]\nExec=x\n");
    LoginItem::setHelper("com.quellmark.kestrin.gone", false, false);
    EXPECT_FALSE(LoginItem::helperIsOn("com.quellmark.kestrin.gone"));
}

// The test executable is in no bundle, so the main application has no identifier and no entry.
TEST_F(LoginItemTest, WithoutABundleIdentifierTheMainApplicationIsOff) {
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::off);
    EXPECT_THROW(LoginItem::set(true, false), std::system_error);
}

}  // namespace
