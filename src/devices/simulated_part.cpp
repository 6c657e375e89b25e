/*
 * Turns a text description of planes, spheres, cylinders and cones into a part, and finds where a
 * ball moving along a straight path first touches it. Parse splits the text into words per line,
 * reads each primitive through a CLineReader with lengths converted to inches, and stops at the
 * first fault. FirstContact treats the ball as a moving point by shifting each surface by the ball
 * radius, which leaves a quadratic in the distance travelled. Its roots are then filtered by
 * direction of crossing, by the bounds of the primitive and by IsRemoved. Primitives marked inside
 * play two parts: their walls can be touched, and their hollows take material away from the other
 * primitives.
 */
#include "devices/simulated_part.h"

#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// Both limits are inclusive: a text of exactly 1048576 bytes and a part of exactly 10000
// primitives are still accepted.
constexpr std::size_t kMaxTextBytes = 1 << 20;
constexpr std::size_t kMaxPrimitives = 10000;
// Compared with the number as written, before the units scale is applied, so the limit in inches
// is smaller for a file in mm.
constexpr double kMaxMagnitude = 1e6;    // inches or millimetres in the file
constexpr double kPathTolerance = 1e-9;  // inches along the path
constexpr double kBelowSurface = 1e-6;   // inches into the material when testing for removal
constexpr double kAxisTolerance = 1e-7;  // inches from a cone's axis counted as on it

// ---- Reading ---------------------------------------------------------------------------

struct SKeyRule {
    const char* name;
    // How many numbers must follow the key. Zero marks a flag such as 'inside', which stands
    // alone.
    int arity;
};

// One line that holds at least one word. The number counts from 1 and includes blank and comment
// lines, so that messages match what an editor shows.
struct SLine {
    int number;
    std::vector<std::string> words;
};

// Holds the keys of one line and the text of its latest fault. ReadKeys has to run before the
// getters, which otherwise find nothing. The failing methods return false, so a caller can write
// "return Fail(...)" and pass the fault straight up.
class CLineReader {
public:
    explicit CLineReader(const SLine& line) : m_line(line) {}

    // Words from `from` on as key/number groups; false with m_error set on the first fault.
    bool ReadKeys(std::size_t from, const std::vector<SKeyRule>& rules, const std::string& kind)
    {
        // Keys may come in any order. With "sphere at 0 0 0 radius 1 inside" and from = 1, i goes
        // 1, 5, 7 and ends at 8, moving on by one key plus its numbers each time.
        std::size_t i = from;
        while (i < m_line.words.size()) {
            const std::string& key = m_line.words[i];
            const auto rule = std::find_if(rules.begin(), rules.end(),
                                           [&](const SKeyRule& s) { return key == s.name; });
            if (rule == rules.end())
                return Fail(Format("'%s' is not a key of %s", key.c_str(), kind.c_str()));
            // Values returns the first match, so a repeated key would otherwise be silently
            // ignored.
            if (Has(key))
                return Fail(Format("'%s' given twice", key.c_str()));
            std::vector<double> values;
            for (int n = 0; n < rule->arity; ++n) {
                // Checked against the word count before the word is read, since the line may end
                // in the middle of a group.
                const std::size_t at = i + 1 + n;
                if (at >= m_line.words.size())
                    return Fail(Format("'%s' needs %d number%s, the line ends after %d", key.c_str(), rule->arity,
                                       rule->arity == 1 ? "" : "s", n));
                double value = 0.0;
                if (!ParseNumber(m_line.words[at], value))
                    return Fail(Format("'%s' needs %d number%s, found '%s'", key.c_str(), rule->arity,
                                       rule->arity == 1 ? "" : "s", m_line.words[at].c_str()));
                if (std::abs(value) > kMaxMagnitude)
                    return Fail(Format("'%s' value %s is out of range", key.c_str(), m_line.words[at].c_str()));
                values.push_back(value);
            }
            // A flag is stored with an empty list. Has finds it, but Values gives the same empty
            // result as for an absent key, so flags must be tested with Has.
            m_keys.emplace_back(key, std::move(values));
            i += 1 + rule->arity;
        }
        return true;
    }

    bool Has(const std::string& key) const
    {
        return std::any_of(m_keys.begin(), m_keys.end(), [&](const auto& k) { return k.first == key; });
    }

    const std::vector<double>& Values(const std::string& key) const
    {
        // Static because the method returns a reference, which must stay valid when the key is
        // absent.
        static const std::vector<double> none;
        for (const auto& k : m_keys) {
            if (k.first == key)
                return k.second;
        }
        return none;
    }

    double Value(const std::string& key, double scale = 1.0) const
    {
        const std::vector<double>& v = Values(key);
        // An absent key reads as 0, which the bounds tests further down take as "not limited".
        // Callers that need to tell 0 from absent must ask Has or Require.
        return v.empty() ? 0.0 : v[0] * scale;
    }

    SSimVector Vector(const std::string& key, double scale = 1.0) const
    {
        const std::vector<double>& v = Values(key);
        return v.size() < 3 ? SSimVector{} : SSimVector{v[0] * scale, v[1] * scale, v[2] * scale};
    }

    bool Require(const std::string& key, const std::string& kind)
    {
        return Has(key) || Fail(Format("%s needs '%s'", kind.c_str(), key.c_str()));
    }

    bool Fail(const std::string& text)
    {
        // A later call replaces the earlier text, so callers return at once to keep the first
        // fault.
        m_error = Format("line %d: %s", m_line.number, text.c_str());
        return false;
    }

    const std::string& Error() const { return m_error; }

private:
    static bool ParseNumber(const std::string& word, double& value)
    {
        const char* first = word.data();
        const char* last = word.data() + word.size();
        // std::from_chars does not accept a leading plus sign, so it is stepped over here.
        if (first != last && *first == '+')
            ++first;
        const auto [end, ec] = std::from_chars(first, last, value);
        // The whole word must be used up, which rejects "1.5mm". The finite test is needed because
        // from_chars also reads "inf" and "nan".
        return ec == std::errc() && end == last && std::isfinite(value);
    }

    // Held by reference, so the line must outlive the reader.
    const SLine& m_line;
    std::vector<std::pair<std::string, std::vector<double>>> m_keys;
    std::string m_error;
};

// Changes only the letters A to Z and does not depend on the locale. Keywords therefore match in
// either case, and error messages show words in lower case.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::vector<SLine> SplitLines(std::string_view text)
{
    std::vector<SLine> lines;
    int number = 0;
    std::size_t start = 0;
    // The test is <= so that a last line without a newline is read too. After a final newline it
    // yields one more empty line, which is dropped below.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        std::string_view line = text.substr(start, end - start);
        // A '#' starts a comment anywhere, even inside a word: "radius 1#2" is read as "radius 1".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        SLine parsed{number, {}};
        std::size_t i = 0;
        while (i < line.size()) {
            // Carriage returns count as blanks, so files with CRLF line ends give the same words.
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
                ++i;
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
                ++j;
            if (j > i)
                parsed.words.push_back(Lower(line.substr(i, j - i)));
            i = j;
        }
        // Lines without words are dropped, which lets Parse use words[0] without a test.
        if (!parsed.words.empty())
            lines.push_back(std::move(parsed));
        start = end + 1;
    }
    return lines;
}

// Takes no scale, since normalizing removes the length anyway: 0 0 5 and 0 0 1 give the same
// direction.
bool ReadDirection(CLineReader& reader, const std::string& key, SSimVector& out)
{
    out = Normalized(reader.Vector(key));
    return out != SSimVector{} || reader.Fail(Format("'%s' has zero length", key.c_str()));
}

// An absent key reads as 0 and so fails here as well. Callers test an optional key with Has first.
bool ReadPositive(CLineReader& reader, const std::string& key, double scale, double& out)
{
    out = reader.Value(key, scale);
    return out > 0.0 || reader.Fail(Format("%s must be greater than 0", key.c_str()));
}

// Giving neither word means outside, that is, solid material within the surface.
bool ReadSide(CLineReader& reader, SPartPrimitive& p)
{
    if (reader.Has("inside") && reader.Has("outside"))
        return reader.Fail("both 'inside' and 'outside'");
    p.inside = reader.Has("inside");
    return true;
}

bool ReadPlane(CLineReader& reader, double scale, SPartPrimitive& p)
{
    // Word 0 is the primitive's own name, so the keys start at word 1.
    if (!reader.ReadKeys(1, {{"at", 3}, {"normal", 3}, {"size", 2}, {"udir", 3}, {"radius", 1}}, "plane"))
        return false;
    if (!reader.Require("at", "plane") || !reader.Require("normal", "plane"))
        return false;
    p.at = reader.Vector("at", scale);
    if (!ReadDirection(reader, "normal", p.direction))
        return false;
    if (reader.Has("size") && reader.Has("radius"))
        return reader.Fail("'size' and 'radius' together");
    if (reader.Has("udir") && !reader.Has("size"))
        return reader.Fail("'udir' without 'size'");
    if (reader.Has("size")) {
        if (!reader.Has("udir"))
            return reader.Fail("'size' needs 'udir'");
        // ReadKeys has already made sure that 'size' came with exactly two numbers, so both can be
        // indexed.
        const std::vector<double>& size = reader.Values("size");
        p.sizeU = size[0] * scale;
        p.sizeV = size[1] * scale;
        if (p.sizeU <= 0.0 || p.sizeV <= 0.0)
            return reader.Fail("size must be greater than 0");
        const SSimVector u = reader.Vector("udir");
        // Removes the part of udir along the normal, so that it lies in the plane. With normal 0 0
        // 1 and udir 1 0 1 it becomes 1 0 0. WithinBounds needs the two at right angles to build
        // the second side direction.
        p.udir = Normalized(u - Dot(u, p.direction) * p.direction);
        // The cross product of two unit vectors has the sine of their angle as its length, so the
        // limit does not depend on how long udir was written.
        if (Length(Cross(Normalized(u), p.direction)) < 1e-6)
            return reader.Fail("'udir' is parallel to the normal");
    }
    if (reader.Has("radius") && !ReadPositive(reader, "radius", scale, p.radius))
        return false;
    return true;
}

bool ReadSphere(CLineReader& reader, double scale, SPartPrimitive& p)
{
    if (!reader.ReadKeys(1, {{"at", 3}, {"radius", 1}, {"inside", 0}, {"outside", 0}}, "sphere"))
        return false;
    if (!reader.Require("at", "sphere") || !reader.Require("radius", "sphere"))
        return false;
    p.at = reader.Vector("at", scale);
    return ReadPositive(reader, "radius", scale, p.radius) && ReadSide(reader, p);
}

bool ReadCylinder(CLineReader& reader, double scale, SPartPrimitive& p)
{
    if (!reader.ReadKeys(1, {{"at", 3}, {"axis", 3}, {"radius", 1}, {"length", 1}, {"inside", 0}, {"outside", 0}},
                         "cylinder"))
        return false;
    if (!reader.Require("at", "cylinder") || !reader.Require("axis", "cylinder") ||
        !reader.Require("radius", "cylinder"))
        return false;
    p.at = reader.Vector("at", scale);
    if (!ReadDirection(reader, "axis", p.direction) || !ReadPositive(reader, "radius", scale, p.radius))
        return false;
    // Without 'length' the field is not set here, and a length that is not above 0 means a
    // cylinder without ends.
    if (reader.Has("length") && !ReadPositive(reader, "length", scale, p.length))
        return false;
    return ReadSide(reader, p);
}

bool ReadCone(CLineReader& reader, double scale, SPartPrimitive& p)
{
    if (!reader.ReadKeys(1, {{"at", 3}, {"axis", 3}, {"angle", 1}, {"range", 2}, {"inside", 0}, {"outside", 0}},
                         "cone"))
        return false;
    if (!reader.Require("at", "cone") || !reader.Require("axis", "cone") || !reader.Require("angle", "cone"))
        return false;
    p.at = reader.Vector("at", scale);
    if (!ReadDirection(reader, "axis", p.direction))
        return false;
    const double degrees = reader.Value("angle");
    // Written as a negated range test so that both ends are excluded: 0 would be a line and 90 a
    // plane.
    if (!(degrees > 0.0 && degrees < 90.0))
        return reader.Fail("angle must lie between 0 and 90 degrees");
    p.halfAngle = degrees * std::numbers::pi / 180.0;
    // The contact shifts the apex by r / sin(half-angle): an angle so small that its sine
    // is no normal number would make a cone no probe ever touches.
    if (!std::isnormal(std::sin(p.halfAngle)) || !std::isfinite(1.0 / std::tan(p.halfAngle)))
        return reader.Fail(Format("angle %g degrees is too small to simulate", degrees));
    if (reader.Has("range")) {
        const std::vector<double>& range = reader.Values("range");
        p.rangeFrom = range[0] * scale;
        p.rangeTo = range[1] * scale;
        // H1 may be 0, which is the apex. Negative heights are refused because the cone only opens
        // along +axis from there.
        if (!(p.rangeFrom >= 0.0 && p.rangeFrom < p.rangeTo))
            return reader.Fail("'range' needs 0 <= H1 < H2");
    }
    return ReadSide(reader, p);
}

// ---- Contact ---------------------------------------------------------------------------

// Roots of a t^2 + b t + c in ascending order; a near zero falls back to the linear case.
int SolveQuadratic(double a, double b, double c, double roots[2])
{
    // Planes always take the linear case. If b is near zero too, the clearance does not change
    // along the path and there is no crossing, as for a ball moving parallel to a plane or along a
    // cylinder's axis.
    if (std::abs(a) < 1e-14) {
        if (std::abs(b) < 1e-14)
            return 0;
        roots[0] = -c / b;
        return 1;
    }
    const double disc = b * b - 4.0 * a * c;
    // No real root: the path passes the surface without reaching it.
    if (disc < 0.0)
        return 0;
    // The cancellation-free pair of roots (Numerical Recipes, section 5.6).
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    // For t^2 - 10t + 22.75 the square root is 3 and q is 6.5, so r1 = 6.5 and r2 = 22.75 / 6.5 =
    // 3.5, which the swap puts in order. Adding the square root with the sign of b avoids
    // subtracting two nearly equal numbers.
    double r1 = q / a;
    double r2 = q != 0.0 ? c / q : r1;
    if (r2 < r1)
        std::swap(r1, r2);
    roots[0] = r1;
    roots[1] = r2;
    return 2;
}

// The part of point - origin at right angles to the axis, which must be a unit vector. Its length
// is the distance from the axis line.
SSimVector Radial(SSimVector point, SSimVector origin, SSimVector axis)
{
    const SSimVector w = point - origin;
    return w - Dot(w, axis) * axis;
}

// The clearance G(t) = a t^2 + b t + c of the ball centre from primitive p (positive on the
// free side, zero in contact), along start + t direction.
bool Clearance(const SPartPrimitive& p, SSimVector start, SSimVector d, double r, double& a, double& b, double& c)
{
    switch (p.kind) {
    case EPartPrimitive::Plane:
        a = 0.0;
        b = Dot(p.direction, d);
        // A ball of radius 0.5 whose centre starts 5 above the plane and moves straight down has b
        // = -1 and c = 4.5, so it touches after 4.5.
        c = Dot(p.direction, start - p.at) - r;
        return true;
    case EPartPrimitive::Sphere:
    case EPartPrimitive::Cylinder: {
        // The centre keeps one ball radius from the wall: a ball of 0.125 in a bore of 0.5 has its
        // centre 0.375 from the axis at contact, and 0.625 on the outside of a pin of the same
        // size.
        const double reach = p.inside ? p.radius - r : p.radius + r;
        if (reach <= 0.0)
            return false; // the ball does not fit into the hollow
        SSimVector w = start - p.at;
        SSimVector dd = d;
        // A cylinder is handled as a circle seen along its axis, so motion along the axis drops
        // out. Only the wall is a surface; the ends need planes of their own.
        if (p.kind == EPartPrimitive::Cylinder) {
            w = Radial(start, p.at, p.direction);
            dd = d - Dot(d, p.direction) * p.direction;
        }
        a = Dot(dd, dd);
        b = 2.0 * Dot(w, dd);
        c = Dot(w, w) - reach * reach;
        break;
    }
    case EPartPrimitive::Cone: {
        // The ball centre touches when it lies on the cone moved by r along the normal: the
        // same half-angle, its apex shifted along the axis by r / sin(half-angle).
        const double shift = r / std::sin(p.halfAngle);
        // A hollow moves its apex up the axis into the opening, a solid cone moves it back. With a
        // half-angle of 30 degrees and r = 0.5 the shift is 1. ContactNormal and SeatInFunnel must
        // use the same apex.
        const SSimVector apex = p.at + (p.inside ? shift : -shift) * p.direction;
        const double k = 1.0 / (std::cos(p.halfAngle) * std::cos(p.halfAngle));
        const SSimVector w = start - apex;
        const double wu = Dot(w, p.direction);
        const double du = Dot(d, p.direction);
        a = 1.0 - k * du * du;
        b = 2.0 * (Dot(w, d) - k * wu * du);
        // Zero where the angle between w and the axis equals the half-angle, positive outside the
        // cone. Squaring loses the sign of the height, so this also describes the mirrored cone
        // behind the apex, which ContactNormal rejects.
        c = Dot(w, w) - k * wu * wu;
        break;
    }
    }
    // The formulas above are positive outside the surface. In a hollow the free side is within it,
    // so all three signs change together, which leaves the roots where they are.
    if (p.inside) {
        a = -a;
        b = -b;
        c = -c;
    }
    return true;
}

// The unit normal out of the material at the contact with the ball centred at `centre`;
// false when the centre lies on the wrong nappe of a cone or on an axis.
bool ContactNormal(const SPartPrimitive& p, SSimVector centre, double r, SSimVector& normal)
{
    switch (p.kind) {
    case EPartPrimitive::Plane:
        normal = p.direction;
        return true;
    case EPartPrimitive::Sphere:
        normal = Normalized(centre - p.at);
        break;
    case EPartPrimitive::Cylinder:
        normal = Normalized(Radial(centre, p.at, p.direction));
        break;
    case EPartPrimitive::Cone: {
        const double shift = r / std::sin(p.halfAngle);
        const SSimVector apex = p.at + (p.inside ? shift : -shift) * p.direction;
        const SSimVector w = centre - apex;
        const double h = Dot(w, p.direction);
        // On the axis the normal is not defined: a ball there sits in the funnel instead.
        if (h <= 0.0 || Length(w - h * p.direction) < kAxisTolerance)
            return false;
        const double k = 1.0 / (std::cos(p.halfAngle) * std::cos(p.halfAngle));
        // The gradient of the cone's clearance, pointing away from the axis and back towards the
        // apex side. It is turned round below for a hollow, as are the other curved surfaces.
        normal = Normalized(w - k * h * p.direction);
        break;
    }
    }
    if (normal == SSimVector{})
        return false;
    if (p.inside)
        normal = -normal;
    return true;
}

// The touched point lies on the bounded part of the primitive.
bool WithinBounds(const SPartPrimitive& p, SSimVector point)
{
    // Widens each bound slightly, so that rounding does not lose a contact right on an edge.
    const double tol = kPathTolerance;
    switch (p.kind) {
    case EPartPrimitive::Plane: {
        const SSimVector w = point - p.at;
        // sizeU and sizeV are full widths centred on 'at', hence the halves. A plane with neither
        // size nor radius has no limit.
        if (p.sizeU > 0.0) {
            const SSimVector v = Cross(p.direction, p.udir);
            return std::abs(Dot(w, p.udir)) <= p.sizeU / 2 + tol && std::abs(Dot(w, v)) <= p.sizeV / 2 + tol;
        }
        if (p.radius > 0.0)
            return Length(Radial(point, p.at, p.direction)) <= p.radius + tol;
        return true;
    }
    case EPartPrimitive::Sphere:
        return true;
    case EPartPrimitive::Cylinder: {
        const double h = Dot(point - p.at, p.direction);
        return p.length <= 0.0 || (h >= -tol && h <= p.length + tol);
    }
    case EPartPrimitive::Cone: {
        const double h = Dot(point - p.at, p.direction);
        // The lower limit always applies, while the upper one applies only when rangeTo is above
        // 0.
        return h >= p.rangeFrom - tol && (p.rangeTo <= 0.0 || h <= p.rangeTo + tol);
    }
    }
    return false;
}

// The point lies strictly inside the hollow of an `inside` primitive.
bool InsideHollow(const SPartPrimitive& p, SSimVector point)
{
    // All comparisons are strict and have no tolerance, so a point exactly on a wall or an end
    // still counts as material.
    switch (p.kind) {
    case EPartPrimitive::Plane:
        return false;
    case EPartPrimitive::Sphere:
        return Length(point - p.at) < p.radius;
    case EPartPrimitive::Cylinder: {
        const double h = Dot(point - p.at, p.direction);
        return Length(Radial(point, p.at, p.direction)) < p.radius && (p.length <= 0.0 || (h > 0.0 && h < p.length));
    }
    case EPartPrimitive::Cone: {
        const double h = Dot(point - p.at, p.direction);
        // The radius grows with the height from the apex: at a half-angle of 45 degrees and h = 2
        // it is 2. Requiring h above rangeFrom also keeps out points behind the apex.
        return h > p.rangeFrom && (p.rangeTo <= 0.0 || h < p.rangeTo) &&
               Length(Radial(point, p.at, p.direction)) < h * std::tan(p.halfAngle);
    }
    }
    return false;
}

} // namespace

// Gives either a part or an error text. Primitives keep the order of the file, and the index in a
// contact refers to that order.
SPartParseResult CSimulatedPart::Parse(std::string_view text)
{
    SPartParseResult result;
    if (text.size() > kMaxTextBytes) {
        result.error = "the part file is larger than 1 MB";
        return result;
    }
    // Inches unless a units line says otherwise. It is passed to the readers for positions and
    // lengths, but not for directions or angles.
    double scale = 1.0;
    std::vector<SPartPrimitive> primitives;
    for (const SLine& line : SplitLines(text)) {
        CLineReader reader(line);
        const std::string& word = line.words[0];
        if (word == "units") {
            // Primitives are converted as they are read, so a later change of units would leave
            // the part with mixed scales.
            if (!primitives.empty()) {
                reader.Fail("'units' must come before the first primitive");
            } else if (line.words.size() != 2) {
                reader.Fail("'units' needs one word, inch or mm");
            } else if (line.words[1] == "inch") {
                scale = 1.0;
                continue;
            } else if (line.words[1] == "mm") {
                scale = 1.0 / 25.4;
                continue;
            } else {
                reader.Fail(Format("unknown units '%s' (expected inch or mm)", line.words[1].c_str()));
            }
            result.error = reader.Error();
            return result;
        }
        // Tested before the line is read, so the fault is reported at the first line beyond the
        // limit.
        if (primitives.size() >= kMaxPrimitives) {
            reader.Fail("more than 10000 primitives");
            result.error = reader.Error();
            return result;
        }
        SPartPrimitive p;
        p.line = line.number;
        bool ok = false;
        if (word == "plane") {
            p.kind = EPartPrimitive::Plane;
            ok = ReadPlane(reader, scale, p);
        } else if (word == "sphere") {
            p.kind = EPartPrimitive::Sphere;
            ok = ReadSphere(reader, scale, p);
        } else if (word == "cylinder") {
            p.kind = EPartPrimitive::Cylinder;
            ok = ReadCylinder(reader, scale, p);
        } else if (word == "cone") {
            p.kind = EPartPrimitive::Cone;
            ok = ReadCone(reader, scale, p);
        } else {
            reader.Fail(Format("unknown primitive '%s' (expected plane, sphere, cylinder or cone)", word.c_str()));
        }
        if (!ok) {
            result.error = reader.Error();
            return result;
        }
        primitives.push_back(p);
    }
    if (primitives.empty()) {
        result.error = "the part holds no primitive";
        return result;
    }
    result.part = CSimulatedPart(std::move(primitives));
    return result;
}

SPartParseResult CSimulatedPart::Load(const std::string& path)
{
    SPartParseResult result;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const CFileException& e) {
        result.error = Format("%s: cannot be read (%s)", path.c_str(), e.what());
        return result;
    }
    // The view only borrows the bytes. Parse copies the words it needs, so nothing refers to the
    // buffer after the call.
    result = Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!result.part)
        result.error = path + ": " + result.error;
    return result;
}

// Tells whether another primitive's hollow has taken the material at this point away. The
// primitive being touched is left out through `except`, so that its own hollow cannot cancel a
// contact on its own wall.
bool CSimulatedPart::IsRemoved(SSimVector point, int except) const
{
    for (std::size_t j = 0; j < m_primitives.size(); ++j) {
        if (static_cast<int>(j) != except && m_primitives[j].inside && InsideHollow(m_primitives[j], point))
            return true;
    }
    return false;
}

std::optional<SPartContact> CSimulatedPart::FirstContact(SSimVector start, SSimVector direction, double maxDistance,
                                                         double ballRadius) const
{
    std::optional<SPartContact> best;
    const SSimVector d = Normalized(direction);
    // The negated comparisons also turn away NaN. A radius of 0 is allowed and makes the ball a
    // point.
    if (d == SSimVector{} || !IsFinite(start) || !(maxDistance >= 0.0) || !(ballRadius >= 0.0))
        return best;
    for (std::size_t i = 0; i < m_primitives.size(); ++i) {
        const SPartPrimitive& p = m_primitives[i];
        double a = 0.0, b = 0.0, c = 0.0;
        if (!Clearance(p, start, d, ballRadius, a, b, c))
            continue;
        double roots[2];
        const int count = SolveQuadratic(a, b, c, roots);
        // For a ball of 0.5 starting 5 from the centre of a solid sphere of radius 1 the roots are
        // 3.5 and 6.5. The slope 2at + b is -3 at the first, which is a touch, and +3 at the
        // second, where the ball would leave on the far side.
        for (int n = 0; n < count; ++n) {
            const double t = roots[n];
            // Only a crossing from the free side into the material touches.
            if (t < -kPathTolerance || t > maxDistance || 2.0 * a * t + b >= 0.0)
                continue;
            // A start already in contact can give a root just below 0 through rounding. It counts
            // as a touch at distance 0.
            const double distance = std::max(t, 0.0);
            // On a tie the primitive that comes first in the file is kept.
            if (best && distance >= best->distance)
                continue;
            const SSimVector centre = start + distance * d;
            SSimVector normal;
            if (!ContactNormal(p, centre, ballRadius, normal))
                continue;
            // Steps back from the ball centre to the touched point, which is what the bounds are
            // about; the centre itself may lie beyond an edge.
            const SSimVector surface = centre - ballRadius * normal;
            // The removal test looks slightly below the surface. A bore that starts at a face has
            // h = 0 there, which is not strictly inside it, but 1e-6 deeper it is, and so the ball
            // passes through the mouth instead of stopping on the face.
            if (!WithinBounds(p, surface) || IsRemoved(surface - kBelowSurface * normal, static_cast<int>(i)))
                continue;
            best = SPartContact{distance, centre, surface, normal, static_cast<int>(i)};
        }
        // Runs even when the loop has found a contact, and replaces it only if the seat comes
        // sooner.
        if (p.kind == EPartPrimitive::Cone && p.inside)
            SeatInFunnel(p, static_cast<int>(i), start, d, maxDistance, ballRadius, best);
    }
    return best;
}

void CSimulatedPart::SeatInFunnel(const SPartPrimitive& p, int index, SSimVector start, SSimVector d,
                                  double maxDistance, double ballRadius, std::optional<SPartContact>& best) const
{
    // A ball moving down the axis of a countersink touches it all round at once, where its
    // centre reaches the apex of the moved cone: a double root the crossing test passes over.
    const double shift = ballRadius / std::sin(p.halfAngle);
    const SSimVector apex = p.at + shift * p.direction;
    // The hollow opens along the axis direction, so only a ball moving against it can settle
    // towards the apex.
    if (Dot(d, p.direction) >= 0.0)
        return;
    // Distance to the point of the path nearest the shifted apex. Only if the centre then comes
    // within kAxisTolerance of that apex is it a seat; this is the same limit at which
    // ContactNormal gives up.
    const double t = Dot(apex - start, d);
    if (t < -kPathTolerance || t > maxDistance || (best && std::max(t, 0.0) >= best->distance))
        return;
    const double distance = std::max(t, 0.0);
    const SSimVector centre = start + distance * d;
    if (Length(centre - apex) > kAxisTolerance)
        return;
    // Any point of the circle of contact stands for it.
    SSimVector across = Normalized(Cross(p.direction, {1, 0, 0}));
    // An axis along x gives no cross product with x, so y is used instead.
    if (across == SSimVector{})
        across = Normalized(Cross(p.direction, {0, 1, 0}));
    // The wall normal at one point of the circle. With a half-angle of 30 degrees and a ball of
    // 0.5 the centre is 1 above the apex of the cone, and the touched point lies 0.75 up and 0.433
    // from the axis, which is 0.75 times tan 30.
    const SSimVector normal = -std::cos(p.halfAngle) * across + std::sin(p.halfAngle) * p.direction;
    const SSimVector surface = centre - ballRadius * normal;
    if (!WithinBounds(p, surface) || IsRemoved(surface - kBelowSurface * normal, index))
        return;
    // The contact reports the axis as its normal, because the sideways parts cancel round the
    // circle. For a seat, then, centre minus radius times normal does not give the stored surface
    // point.
    best = SPartContact{distance, centre, surface, p.direction, index};
}
