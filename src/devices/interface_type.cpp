/*
 * Looks up a controller's type code in a fixed table by linear search, as the codes have gaps (6
 * is followed by 10, 17 by 35) and cannot serve as an index.
 */
#include "devices/interface_type.h"

namespace {

// type, label, motorised, keeps auto direction, Auto Direction command, single step and
// brakes, control's About box, millimetres
const SInterfaceTypeInfo kTypes[] = {
    {1, 337, false, true, true, false, false, false},
    {2, 338, false, false, false, false, false, false},
    {3, 339, false, true, false, false, false, false},
    {4, 340, true, true, true, false, false, false},
    {5, 341, false, true, true, false, false, false},
    {6, 1257, false, true, true, false, false, false},
    {10, 795, true, true, false, true, true, false},
    {11, 796, true, true, false, true, true, false},
    {12, 797, true, true, true, true, true, false},
    {14, 216, false, true, false, false, false, false},
    {15, 228, false, true, false, false, false, false},
    {16, 263, false, true, false, false, false, false},
    {17, 218, true, true, false, true, false, false},
    {35, 797, true, true, true, false, true, true},
};

} // namespace

SInterfaceTypeInfo GetInterfaceTypeInfo(short type)
{
    for (const SInterfaceTypeInfo& info : kTypes) {
        // Type 6 carries label 1257 as well, yet has flags set, so the label alone does not mark
        // an unknown code.
        if (info.type == type)
            return info;
    }
    // The member defaults are the fallback row; only the code asked for is filled in.
    SInterfaceTypeInfo unknown;
    unknown.type = type;
    return unknown;
}
