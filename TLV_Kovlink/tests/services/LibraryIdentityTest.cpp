/*
 * Checks that appending either attribute feature twice leaves a single record, placed behind the
 * two built-in ones in order of first append.
 */
#include "TLV_Kovlink/services/LibraryIdentity.h"

#include <gtest/gtest.h>

using namespace TLV_Kovlink;

TEST(LibraryIdentityTest, AttributesFeaturesAreAppendedOnlyOnce)
{
    const auto before = libraryFeatures();
    // A lower bound, since the list may already hold the appended records when the test repeats
    // within one process.
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(before[0], (CFeatureRecord{"InactiveDevicesByDrv", 1, 0}));
    EXPECT_EQ(before[1], (CFeatureRecord{"TimedSignalStreamIntegerTimestamp", 1, 0}));
    appendAttributesFeature();
    appendAttributesFeature();
    appendInternalAttributesFeature();
    appendInternalAttributesFeature();
    const auto after = libraryFeatures();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[2], (CFeatureRecord{"Attributes", 1, 0}));
    EXPECT_EQ(after[3], (CFeatureRecord{"InternalAttributes", 1, 0}));
}
