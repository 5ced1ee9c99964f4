#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <sys/stat.h>

#include <QApplication>
#include <cerrno>
#include <string>
#include <thread>

#include "Platform/Workspace/PlaceReader.h"
#include "Porvalis/Model/tests/ModelFixture.h"
#include "tests/support/GraphicsDriver.h"
#include "tests/support/PlaceTrap.h"
#include "tests/support/ScratchHome.h"

namespace porvalis {
namespace {

using WindowsThreadTrap = test::ModelTest;

// The trap main() arms is the one every test here runs under: the main thread, the window's, reaching
// into the test's Applications folder fails the test.
TEST_F(WindowsThreadTrap, FailsTheTestThatStatsTheApplicationsFolder) {
    const auto place = (root() / "Velvik.app").string();
    testing::TestPartResultArray failures;
    int result = 0;
    int error = 0;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        struct stat info {};
        result = ::stat(place.c_str(), &info);
        error = errno;
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, EIO);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), testing::HasSubstr(" called stat on " + place));
}

}  // namespace
}  // namespace porvalis

int main(int argc, char** argv) {
    const support::ScratchHome home;
    // A widgets application, as the program's: Qt Test's key events take it for one when widgets
    // are linked.
    QApplication application(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    // The hub's window code runs on this thread in every test: a file call it makes there on a place
    // of the test's user fails the test (each model test watches its own places).
    const support::PlaceTrap trap([](const std::string& message) { ADD_FAILURE() << message; },
                                  support::PlaceTrap::userPlaces(home));
    platform::PlaceReader::forbidThread(std::this_thread::get_id());
    const int failed = RUN_ALL_TESTS();
    platform::PlaceReader::forbidThread({});
    support::keepGraphicsDriverLoaded();
    return failed;
}
