// A part as this translator writes it, for the IGES read tests: a 4 x 3 x 2 block from the
// origin with a bore of radius 0.5 through (2, 1.5), in inches.
#pragma once
#include "kernel/brep.h"
#include "kernel/iges_io.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

inline std::string BoredBlockIgesText()
{
    std::unique_ptr<IwBrep> block, bore;
    EXPECT_EQ(IwBrep::CreateBlock({0, 0, 0}, {4, 3, 2}, block), IW_SUCCESS);
    IwAxis2Placement axis;
    EXPECT_EQ(axis.SetCanonical({2, 1.5, -1}, {1, 0, 0}, {0, 1, 0}), IW_SUCCESS);
    EXPECT_EQ(IwBrep::CreateFrustum(axis, 0.5, 0.5, 4, bore), IW_SUCCESS);
    EXPECT_EQ(block->Subtract(*bore), IW_SUCCESS);
    HwIgesWriter writer;
    writer.AddBrep(*block);
    std::string text;
    EXPECT_EQ(writer.WriteText(text), IW_SUCCESS);
    return text;
}

} // namespace testsupport
