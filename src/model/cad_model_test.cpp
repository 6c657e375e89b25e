/*
 * Follows the revision through setting a model and an in-place change, then checks that null
 * clears the pointer.
 */
#include "model/cad_model.h"

#include "kernel/brep.h"

#include <gtest/gtest.h>

TEST(CadModelTest, EveryChangeOfTheModelMovesTheRevision)
{
    auto model = IwBrep::CreateEmpty();
    // The counter is shared by the process, so only differences are compared.
    const unsigned start = GetCadModelRevision();
    SetCadModel(model.get());
    EXPECT_EQ(GetCadModel(), model.get());
    const unsigned loaded = GetCadModelRevision();
    EXPECT_NE(loaded, start);
    NoteCadModelChanged();
    EXPECT_NE(GetCadModelRevision(), loaded);
    SetCadModel(nullptr);
    EXPECT_EQ(GetCadModel(), nullptr);
}
