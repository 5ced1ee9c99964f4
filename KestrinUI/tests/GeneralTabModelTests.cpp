#include "KestrinUI/Settings/GeneralTabModel.h"

#include <gtest/gtest.h>

#include <QVariant>
#include <exception>
#include <functional>
#include <system_error>

#include "KestrinKit/Text/Copy.h"

namespace {

using kestrin::ui::GeneralTabModel;
using kestrin::ui::MacCalls;
using kestrin::ui::MacCallsHandle;
using Status = kestrin::ui::LoginItem::Status;

// A login item whose status and note the test sets, answering at once; `failing` makes every change fail,
// with the error code of both: as a refusal of this copy when `refused`, else as a failure of the system.
struct FakeLogin {
    Status status = Status::off;
    std::string note;
    bool failing = false;
    bool refused = false;
    int reads = 0;
    std::vector<bool> writes;

    MacCalls calls() {
        MacCalls made;
        made.loginState = [this](const std::function<void(kestrin::ui::LoginItem::State)>& answer) {
            ++reads;
            answer({status, note});
        };
        made.setLogin = [this](bool on, const kestrin::ui::LoginItem::Done& done) {
            writes.push_back(on);
            const auto code = std::make_error_code(std::errc::operation_not_permitted);
            if (failing && refused)
                return done(
                    std::make_exception_ptr(kestrin::ui::LoginItem::CopyOthersCanChange(code, "autostart")));
            if (failing) return done(std::make_exception_ptr(std::system_error(code, "autostart")));
            status = on ? Status::on : Status::off;
            done(nullptr);
        };
        return made;
    }
};

TEST(GeneralTabModel, ReadsTheStatusOnAppearingOnlyWhenTheSwitchIsOffered) {
    FakeLogin login;
    login.status = Status::on;
    MacCallsHandle handle(login.calls());
    GeneralTabModel model;
    model.setCalls(&handle);

    model.appear();
    EXPECT_EQ(login.reads, 0);
    EXPECT_FALSE(model.loginOn());

    model.setProperty("offersLoginItem", true);
    model.appear();
    EXPECT_EQ(login.reads, 1);
    EXPECT_TRUE(model.loginOn());
}

// A change the system refuses shows the failure line until a change succeeds, with the same error
// code as a refusal of this copy too; a copy other users can change is refused, and the note alone
// says why and what to do: no line saying to try again.
TEST(GeneralTabModel, AFailedChangeShowsTheFailureLineUnlessTheNoteSaysWhy) {
    const struct {
        const char* name;
        bool refused;
        std::string note;
        std::string line;
    } cases[] = {
        {"refused by the system", false, "", kestrin::Copy::Settings::loginFailed()},
        {"refused for this copy", true,
         "This copy can't open at login, because other users can change “/tmp”.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLogin login;
        login.failing = true;
        login.refused = c.refused;
        login.note = c.note;
        MacCallsHandle handle(login.calls());
        GeneralTabModel model;
        model.setCalls(&handle);
        model.setProperty("offersLoginItem", true);
        model.appear();

        model.setLoginOn(true);
        EXPECT_EQ(login.writes, std::vector<bool>{true});
        EXPECT_EQ(model.loginError().toStdString(), c.line);
        EXPECT_FALSE(model.loginOn()) << "the switch shows what the system reports afterwards";
        EXPECT_EQ(model.loginNote().toStdString(), c.note);

        login.failing = false;
        model.setLoginOn(true);
        EXPECT_TRUE(model.loginError().isEmpty());
        EXPECT_TRUE(model.loginOn());
    }
}

// An entry of another copy reads on, with its note, so that the switch can turn it off; the note
// goes with the entry.
TEST(GeneralTabModel, TheNoteComesWithEachReadAndTheSwitchTurnsTheEntryOff) {
    FakeLogin login;
    login.status = Status::on;
    login.note = "At login, “/opt/Velvik” opens, not this copy.";
    MacCallsHandle handle(login.calls());
    GeneralTabModel model;
    model.setCalls(&handle);
    model.setProperty("offersLoginItem", true);
    EXPECT_TRUE(model.loginNote().isEmpty()) << "nothing read yet";
    model.appear();
    EXPECT_TRUE(model.loginOn());
    EXPECT_EQ(model.loginNote().toStdString(), login.note);

    login.note.clear();
    model.setLoginOn(false);
    EXPECT_EQ(login.writes, std::vector<bool>{false});
    EXPECT_FALSE(model.loginOn());
    EXPECT_TRUE(model.loginNote().isEmpty());
}

TEST(GeneralTabModel, SwitchReadsOnForOnAndPendingApproval) {
    const struct {
        const char* name;
        std::optional<Status> status;
        bool on;
        bool approval;
    } cases[] = {
        {"not read yet", std::nullopt, false, false},
        {"off", Status::off, false, false},
        {"on", Status::on, true, false},
        {"pending approval", Status::needsApproval, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLogin login;
        login.status = c.status.value_or(Status::on);
        MacCallsHandle handle(login.calls());
        GeneralTabModel model;
        model.setCalls(&handle);
        model.setProperty("offersLoginItem", true);
        if (c.status) model.appear();
        EXPECT_EQ(model.loginOn(), c.on);
        EXPECT_EQ(model.needsApproval(), c.approval);
    }
}

}  // namespace
