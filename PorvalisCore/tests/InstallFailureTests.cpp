/*
 * Pins the exact text what() gives for these failures, payload included, so a change of wording
 * fails here, and checks that the payload counts when two failures of the same case are compared.
 */
#include "PorvalisCore/Installer/InstallFailure.h"

#include <gtest/gtest.h>

using porvalis::InstallFailure;

TEST(InstallFailure, TextFormNamesTheCaseAndItsPayload) {
    EXPECT_STREQ(InstallFailure::server().what(), "server");
    EXPECT_STREQ(InstallFailure::slow().what(), "slow");
    EXPECT_STREQ(InstallFailure::sharedRoot("/srv/Apps").what(), "sharedRoot(/srv/Apps)");
    EXPECT_STREQ(InstallFailure::rootNotAnswering("/net/Apps").what(), "rootNotAnswering(/net/Apps)");
    EXPECT_STREQ(InstallFailure::nameNotAnswering("/Applications/Torsel.app").what(),
                 "nameNotAnswering(/Applications/Torsel.app)");
    EXPECT_STREQ(InstallFailure::notEnoughSpace(300).what(), "notEnoughSpace(needed: 300)");
    // Text payloads stand in quotes, unlike the paths above.
    EXPECT_STREQ(InstallFailure::tooOld("26.1").what(), "tooOld(minimum: \"26.1\")");
    EXPECT_STREQ(InstallFailure::verification("wrong id").what(), "verification(\"wrong id\")");
    EXPECT_NE(InstallFailure::other("a"), InstallFailure::other("b"));
}
