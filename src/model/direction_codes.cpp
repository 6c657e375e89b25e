/*
 * Maps one-character direction codes to labels and axis numbers through two constant tables and a
 * few switches, keeping no state. The tables share digits but not meanings: '2' is "-Z" as an
 * approach and "XY" as a plane, so the function called decides how a digit is read.
 */
#include "model/direction_codes.h"

#include <cstddef>

namespace {

struct CodeText {
    char code;
    const char* text;
};

constexpr CodeText kApproachTexts[] = {
    {'1', "-Y"}, {'2', "-Z"}, {'3', "IR"}, {'4', "-X"}, {'5', "3D"},
    {'6', "+X"}, {'7', "OR"}, {'8', "+Z"}, {'9', "+Y"}, {'E', "Auto-Dir"},
};

constexpr CodeText kPlaneTexts[] = {{'2', "XY"}, {'4', "ZX"}, {'6', "YZ"}, {'A', "XY"},
                                    {'B', "YZ"}, {'C', "ZX"}, {'D', "3D"}};

template <std::size_t N>
const char* Find(const CodeText (&table)[N], char code)
{
    for (const CodeText& entry : table)
        if (entry.code == code)
            return entry.text;
    return nullptr;
}

} // namespace

const char* ApproachCodeText(char code)
{
    return Find(kApproachTexts, code);
}

const char* PlaneCodeText(char code)
{
    return Find(kPlaneTexts, code);
}

const char* PlaneOrApproachText(char code)
{
    // Auto-direction lives only in the measuring state; a record holding it reads as 3-D.
    if (code == ToChar(ApproachCode::AutoDirection))
        return "3D";
    // The approach table goes first because '2', '4' and '6' are in both: '4' must give "-X" here,
    // not "ZX". Only a char that is no approach, such as 'A', reaches the plane table.
    if (const char* text = ApproachCodeText(code))
        return text;
    if (const char* text = PlaneCodeText(code))
        return text;
    return "3D";
}

bool IsAxisApproach(char code)
{
    switch (static_cast<ApproachCode>(code)) {
    case ApproachCode::MinusY:
    case ApproachCode::MinusZ:
    case ApproachCode::MinusX:
    case ApproachCode::PlusX:
    case ApproachCode::PlusZ:
    case ApproachCode::PlusY:
        return true;
    default:
        return false;
    }
}

int PlaneNormalAxis(char code)
{
    switch (static_cast<PlaneCode>(code)) {
    case PlaneCode::XY:
    case PlaneCode::LetterXY:
        return 2;
    case PlaneCode::ZX:
    case PlaneCode::LetterZX:
        return 1;
    case PlaneCode::YZ:
    case PlaneCode::LetterYZ:
        return 0;
    default:
        return -1;
    }
}

PlaneCode PlaneCodeNormalTo(int axis)
{
    // The answer is a digit code, so a letter does not survive the round trip: 'A' gives axis 2,
    // which gives '2'.
    return axis == 0 ? PlaneCode::YZ : (axis == 1 ? PlaneCode::ZX : PlaneCode::XY);
}
