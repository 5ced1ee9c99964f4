/*
 * Checks which keys run an action: a disabled or busy one gets neither, an idle enabled one gets
 * Control-Return, and Return too if asked for.
 */
#include <gtest/gtest.h>

#include "KestrinUI/FlowShell/ActionKeys.h"

namespace {

using kestrin::ui::ActionKeys;

TEST(ActionKeys, ReturnOnlyWhenAskedControlReturnWheneverTheActionCanRun) {
    struct Case {
        bool enabled, returnKey, busy;
        // Return comes first, Control-Return second.
        ActionKeys keys;
    };
    const Case cases[] = {
        {false, true, false, {false, false}}, {true, false, false, {false, true}},
        {true, true, false, {true, true}},    {true, true, true, {false, false}},
        {false, false, true, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.returnKey << c.busy);
        EXPECT_EQ(ActionKeys::of(c.enabled, c.returnKey, c.busy), c.keys);
    }
}

}  // namespace
