// The one-character plane and approach codes that feature records, hits and the measuring
// state keep, with the one text table of each and the axis a plane code stands for.
#pragma once

/// Keypad direction codes: the approach of a probe hit, and the plane code of a point or
/// line measured along an axis. The digits sit where the keys of a numeric keypad do.
enum class ApproachCode : char {
    MinusY = '1',
    MinusZ = '2',
    InsideRadius = '3',
    MinusX = '4',
    Spatial = '5',
    PlusX = '6',
    OutsideRadius = '7',
    PlusZ = '8',
    PlusY = '9',
    AutoDirection = 'E', ///< the measuring state's "direction from the hits"; never stored in a record
};

/// Plane codes. The digits are the working planes of the fits and circles (a line fit
/// projects onto the plane through the origin); the letters the projection planes of
/// points, lines and distances (a line fit keeps the third coordinate).
enum class PlaneCode : char {
    XY = '2',
    ZX = '4',
    YZ = '6',
    LetterXY = 'A',
    LetterYZ = 'B',
    LetterZX = 'C',
    LetterSpatial = 'D',
};

[[nodiscard]] constexpr char ToChar(ApproachCode code) { return static_cast<char>(code); }
[[nodiscard]] constexpr char ToChar(PlaneCode code) { return static_cast<char>(code); }

/// "-Y", "-Z", "IR", "-X", "3D", "+X", "OR", "+Z", "+Y", "Auto-Dir"; nullptr for a char
/// that is no approach code.
[[nodiscard]] const char* ApproachCodeText(char code);
/// "XY", "ZX", "YZ" for the digits and for the letters 'A', 'C', 'B'; "3D" for 'D';
/// nullptr for a char that is no plane code.
[[nodiscard]] const char* PlaneCodeText(char code);
/// The label of a record's plane-code field: a digit is read as an approach code, a
/// letter as a plane; "3D" for auto-direction 'E' and every char that is neither.
[[nodiscard]] const char* PlaneOrApproachText(char code);

/// True for the six approaches along an axis: '1', '2', '4', '6', '8', '9'.
[[nodiscard]] bool IsAxisApproach(char code);
/// Coordinate index normal to the plane of a code: 2 (Z) for '2' and 'A', 1 (Y) for '4'
/// and 'C', 0 (X) for '6' and 'B'; -1 for every other code.
[[nodiscard]] int PlaneNormalAxis(char code);
/// The working plane normal to the axis: YZ for 0 (X), ZX for 1 (Y), XY for 2 (Z) and
/// any other axis.
[[nodiscard]] PlaneCode PlaneCodeNormalTo(int axis);
