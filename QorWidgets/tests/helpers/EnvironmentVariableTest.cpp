/*
 * Checks that an environment variable is found by its exact name, and that an unset one reads as
 * an empty string.
 */
#include "QorWidgets/helpers/EnvironmentVariable.h"

#include <gtest/gtest.h>

TEST(EnvironmentVariableTest, MatchesTheWholeName)
{
    // Ends with the name looked up below, so a plain substring search could return /wrong.
    qputenv("MY_QORWIDGETS_PROBE", "/wrong");
    qputenv("QORWIDGETS_PROBE", "/right");
    qputenv("QORWIDGETS_EMPTY", "");
    EXPECT_EQ(getEnvironmentVariable("QORWIDGETS_PROBE"), "/right");
    EXPECT_EQ(getEnvironmentVariable("QORWIDGETS_EMPTY"), "");
    EXPECT_EQ(getEnvironmentVariable("QORWIDGETS_PRO"), "");
    EXPECT_EQ(getEnvironmentVariable("QORWIDGETS_NOT_SET"), "");
    qunsetenv("MY_QORWIDGETS_PROBE");
    qunsetenv("QORWIDGETS_PROBE");
    qunsetenv("QORWIDGETS_EMPTY");
}
