// The direct-load harness: one process runs the cases that share a started driver; the cases
// that need a fresh process (the driver's start, handle values) run as their own ctest entries.
#include "DirectLoad.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    VaravDirectLoad::Prepare();
    return RUN_ALL_TESTS();
}
