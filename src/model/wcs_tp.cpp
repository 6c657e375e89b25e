/*
 * Keeps one rotary axis system and turns points about it. SaveFromPcs copies the rows and origin
 * from a PCS table entry and writes them to the profile; LoadFromProfile builds the state back
 * from there, and Serialize moves it through an archive without the angle offset. RotatePoint
 * takes the row chosen by m_axis as the direction and m_origin as a point on the line, then turns
 * by a chain of 4x4 matrices. While m_active is zero it only copies the point.
 */
#include "model/wcs_tp.h"

#include "model/globals.h"
#include "model/vector_math.h"
#include "platform/archive.h"
#include "platform/global_resets.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"

#include <cmath>
#include <string>

IMPLEMENT_SERIAL(wcs_tp, CObject, 1)

namespace {

constexpr const char* kSection = "WCS";
constexpr const char* kRowKeys[3][3] = {{"Rot. Vector XX", "Rot. Vector XY", "Rot. Vector XZ"},
                                        {"Rot. Vector YX", "Rot. Vector YY", "Rot. Vector YZ"},
                                        {"Rot. Vector ZX", "Rot. Vector ZY", "Rot. Vector ZZ"}};
constexpr const char* kOriginKeys[3] = {"Rot. Origin X", "Rot. Origin Y", "Rot. Origin Z"};
constexpr const char* kAngleOffsetKey = "Angle Offset";
constexpr const char* kAxisKey = "Rot. Axis";
constexpr int kProfileDecimals = 10;
constexpr double kRadiansPerDegree = 0.01745329251994329;

// An empty text counts as a missing key and gives the default.
double ReadDouble(const char* entry, double defaultValue)
{
    const std::string text = GetProfileString(kSection, entry);
    return text.empty() ? defaultValue : TextToDouble(text);
}

// Ten decimals round a value to within 5e-11, so 1/3 does not come back bit for bit.
void WriteDouble(const char* entry, double value)
{
    (void)WriteProfileString(kSection, entry, FormatFixed(value, kProfileDecimals));
}

using Mat4 = double[16];

void SetIdentity(Mat4 m)
{
    // The diagonal of a 4x4 matrix stored row by row lies at 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// Element (row, column), 1-based as the rotation is written down.
double& At(Mat4 m, int row, int column)
{
    // Row 4, column 1 is m[12], the X translation for a row vector.
    return m[(row - 1) * 4 + (column - 1)];
}

} // namespace

wcs_tp::wcs_tp()
    : m_rows{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, m_origin{0, 0, 0}, m_angleOffset(0), m_active(0), m_pcsIndex(0),
      m_axis(0)
{
}

void wcs_tp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The loading branch mirrors this order field by field. m_angleOffset is in neither
        // branch, so loading leaves it as it was.
        for (const auto& row : m_rows)
            for (double v : row)
                ar << v;
        for (double v : m_origin)
            ar << v;
        ar << m_active << m_pcsIndex << m_axis;
    } else {
        for (auto& row : m_rows)
            for (double& v : row)
                ar >> v;
        for (double& v : m_origin)
            ar >> v;
        ar >> m_active >> m_pcsIndex >> m_axis;
    }
}

void wcs_tp::SaveFromPcs(int pcsIndex, int /*unused*/, int axis)
{
    KX_ASSERT(pcsIndex >= 0 && pcsIndex < kPcsTableSize, return);
    const view_tp& entry = Pcs().Entry(pcsIndex);
    for (int i = 0; i < 3; ++i)
        VecCopy(m_rows[i], entry.m_axes[i], 3);
    // Only this row is scaled. Rows 1 and 2 keep their length, which RotatePoint allows for by
    // dividing by it.
    VecNormalize(m_rows[0], m_rows[0], 3);
    VecCopy(m_origin, entry.m_origin, 3);
    m_pcsIndex = pcsIndex;
    m_axis = axis;
    m_active = 1;

    // Lives to the end of the method, so it spans all fourteen writes: nine row elements, three
    // origin values, the offset and the axis.
    CProfileWriteBatch batch;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            WriteDouble(kRowKeys[i][j], m_rows[i][j]);
    for (int i = 0; i < 3; ++i)
        WriteDouble(kOriginKeys[i], m_origin[i]);
    // The offset does not come from the table entry: what the object already held is written.
    WriteDouble(kAngleOffsetKey, m_angleOffset);
    (void)WriteProfileInt(kSection, kAxisKey, m_axis);
}

void wcs_tp::LoadFromProfile()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_rows[i][j] = ReadDouble(kRowKeys[i][j], i == j ? 1.0 : 0.0);
    for (int i = 0; i < 3; ++i)
        m_origin[i] = ReadDouble(kOriginKeys[i], 0.0);
    m_angleOffset = ReadDouble(kAngleOffsetKey, 0.0);
    m_axis = GetProfileInt(kSection, kAxisKey, 0);
    if (m_axis < 0 || m_axis > 2)
        m_axis = 0; // a damaged entry must not name a row that does not exist
    m_pcsIndex = -1;
    m_active = 1;
}

int wcs_tp::RotatePoint(double x, double y, double z, double angleDegrees, double& outX, double& outY,
                        double& outZ) const
{
    // Set first so that each early return leaves the plain point. The inputs are passed by value,
    // so a caller may use the same variables for input and output.
    outX = x;
    outY = y;
    outZ = z;
    if (!m_active)
        return 0;
    // An axis index outside 0..2 would read outside the rows: no direction to turn about.
    if (m_axis < 0 || m_axis > 2)
        return 0;
    const double* a = m_rows[m_axis];
    // l is the length of the axis projected on the YZ plane, q its full length.
    const double l = std::sqrt(a[1] * a[1] + a[2] * a[2]);
    const double q = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    // Written this way so that a NaN length is refused along with zero.
    if (!(q > 0.0))
        return 0;
    const double t = angleDegrees * kRadiansPerDegree;

    // Row vector times T Rx Ry Rz Ry^-1 Rx^-1 T^-1: move the axis to the origin, turn it
    // onto Z, turn about Z, and undo the first two steps.
    Mat4 steps[7];
    for (Mat4& m : steps)
        SetIdentity(m);
    Mat4& tr = steps[0];
    Mat4& rx = steps[1];
    Mat4& ry = steps[2];
    Mat4& rz = steps[3];
    Mat4& ryInv = steps[4];
    Mat4& rxInv = steps[5];
    Mat4& trInv = steps[6];
    for (int c = 1; c <= 3; ++c) {
        At(tr, 4, c) = -m_origin[c - 1];
        At(trInv, 4, c) = m_origin[c - 1];
    }
    // Rx swings the axis about X into the XZ plane, to (a[0], 0, l). With l zero the axis already
    // lies along X and the divisions would fail, so both matrices stay the identity.
    if (l > 0.0) {
        At(rx, 2, 2) = At(rxInv, 2, 2) = a[2] / l;
        At(rx, 2, 3) = At(rxInv, 3, 2) = a[1] / l;
        At(rx, 3, 2) = At(rxInv, 2, 3) = -a[1] / l;
        At(rx, 3, 3) = At(rxInv, 3, 3) = a[2] / l;
    }
    // Ry takes (a[0], 0, l) to (0, 0, q). For the axis (1, 0, 0), l is 0 and q is 1, so X lands on
    // Z.
    At(ry, 1, 1) = At(ryInv, 1, 1) = l / q;
    At(ry, 1, 3) = At(ryInv, 3, 1) = a[0] / q;
    At(ry, 3, 1) = At(ryInv, 1, 3) = -a[0] / q;
    At(ry, 3, 3) = At(ryInv, 3, 3) = l / q;
    At(rz, 1, 1) = std::cos(t);
    At(rz, 1, 2) = std::sin(t);
    At(rz, 2, 1) = -std::sin(t);
    At(rz, 2, 2) = std::cos(t);

    Mat4 product;
    SetIdentity(product);
    // Multiplied left to right, so that steps[0] is the first to act on the row vector.
    for (Mat4& m : steps)
        MatMul(product, product, m, 4, 4);
    const double p[4] = {x, y, z, 1.0};
    double r[4];
    MatTransVecMul(r, p, product, 4, 4); // row vector times matrix
    outX = r[0];
    outY = r[1];
    outZ = r[2];
    return 1;
}
