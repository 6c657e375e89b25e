// The texts the program shows for numbers, angles, codes, dates and string-table entries.
// Angle texts follow the degrees-minutes-seconds bit of a feature's format word, or of the
// program-wide one when no feature is given. Texts are Windows-1252 (degree sign 0xB0).
#pragma once
#include <string>

class Bitflags;
class CTime;
struct MeasuringContext;

/// The string-table text; empty for id 0 and for ids the table lacks.
[[nodiscard]] std::string LoadResString(unsigned id);
/// " " and the text; empty for id 0.
[[nodiscard]] std::string LoadResStringLead(unsigned id);
/// " ", the text, " "; empty for id 0.
[[nodiscard]] std::string LoadResStringPadded(unsigned id);

/// "%.*lf" with the decimals; 0 or fewer decimals mean 4.
[[nodiscard]] std::string FormatValue(double value, int decimals);
/// As FormatValue, then the trailing '0' characters removed; the point stays ("3.").
[[nodiscard]] std::string FormatValueTrimmed(double value, int decimals);

/// Angle in degrees: the signed DMS text in degrees-minutes-seconds mode, else "%+.*lf"
/// (0 or fewer decimals mean 4). The mode comes from flags, or the program-wide format word.
[[nodiscard]] std::string FormatSignedAngle(double degrees, int decimals, const Bitflags* flags);
/// Always the signed DMS text: sign, then degrees, minutes and seconds rounded to the
/// nearest second, as +12° 30' 45".
[[nodiscard]] std::string FormatDms(double degrees);
/// In degrees-minutes-seconds mode the decimal-degree text as D.MMSS with 5 decimals
/// (12.51 gives 12.30360, no rounding before truncation); otherwise the text unchanged.
[[nodiscard]] std::string DegreesTextToDms(const std::string& text, const Bitflags* flags);

/// Label of an approach-direction or plane code ('4' "-X" ... 'E' "Auto-Dir"); "3D" for others.
[[nodiscard]] std::string ApproachDirText(char code);

/// The circle-size mode of the next circle: '2' ID, '4' IR, '6' OD, '8' OR.
[[nodiscard]] char GetCircleSizeMode(const MeasuringContext& measuring);
/// Sets the mode from '2', '4', '6' or '8'; any other code changes nothing. Returns the code.
char SetCircleSizeMode(MeasuringContext& measuring, char code);
/// "ID", "IR", "OD", "OR" for '2', '4', '6', '8'; "D" for others.
[[nodiscard]] std::string CircleSizeModeText(char code);

/// Kind 0 the date, 1 the time, any other both; day first when the date format is 1.
[[nodiscard]] std::string FormatDateTime(const CTime& time, int kind);
/// FormatDateTime of the current local time.
[[nodiscard]] std::string FormatCurrentDateTime(int kind);
