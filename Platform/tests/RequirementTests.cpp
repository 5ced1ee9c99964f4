#include "Platform/CodeSigning/Requirement.h"

#include <gtest/gtest.h>

namespace {

using platform::Requirement;

TEST(Requirement, CompilesEachClauseIntoItsStructure) {
    const auto compiled = Requirement::compile(
        "anchor apple generic and identifier \"com.a b\" and certificate leaf[subject.OU] = \"TEAM\" and "
        "certificate 1[field.1.2.840.113635.100.6.2.6] exists and certificate root[subject.OU] = \"\" and "
        "notarized");
    ASSERT_TRUE(compiled);
    const Requirement expected{{
        Requirement::AnchorAppleGeneric{},
        Requirement::Identifier{"com.a b"},
        Requirement::SubjectOU{0, "TEAM"},
        Requirement::FieldExists{1, "1.2.840.113635.100.6.2.6"},
        Requirement::SubjectOU{Requirement::rootSlot, ""},
        Requirement::Notarized{},
    }};
    EXPECT_EQ(*compiled, expected);
}

TEST(Requirement, RefusesWhatIsNotTheLanguage) {
    const char* cases[] = {
        "",
        "and",
        "anchor apple",
        "anchor apple generic and",
        "anchor apple generic or notarized",
        "identifier com.a",
        "identifier \"com.a",
        "identifier \"com.a\"b\"",
        "identifier \"a\" \"b\"",
        "certificate leaf[subject.OU] \"T\"",
        "certificate leaf[subject.OU] exists",
        "certificate leaf[field.1.2] = \"x\"",
        "certificate leaf[field.1] exists",
        "certificate leaf[field.1..2] exists",
        "certificate leaf[field.1.2.] exists",
        "certificate leaf[subject.CN] = \"x\"",
        "certificate 999[subject.OU] = \"x\"",
        "certificate -1[subject.OU] = \"x\"",
        "certificate leaf subject.OU = \"x\"",
        "notarized notarized",
        "notarized;",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Requirement::compile(text));
    }
}

}  // namespace
