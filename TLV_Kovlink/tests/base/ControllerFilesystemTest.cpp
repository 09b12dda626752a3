#include "TLV_Kovlink/model/ControllerFilesystem.h"

#include <gtest/gtest.h>

using namespace TLV_Kovlink;

TEST(ControllerFilesystemTest, HoldsItsControllerAndTheQueryValue)
{
    // The controller is only referred to, never used, so any address will do.
    int placeholder = 0;
    CController* controller = reinterpret_cast<CController*>(&placeholder);
    CTELVORObject before;
    CControllerFilesystem filesystem(controller);
    EXPECT_EQ(filesystem.controller(), controller);
    EXPECT_EQ(filesystem.queryValue(), 63);
    EXPECT_EQ(filesystem.objectId(), before.objectId() + 1);
    EXPECT_TRUE(filesystem.isAlive());
}
