// Small IGES files written by hand for the import tests: fixed 80-column records with the
// start, global, directory, parameter and terminate sections, in any unit flag.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

/// One entity: its type, form, parameters after the type (a text "#k" stands for the
/// directory pointer of entity k, 0-based) and whether another entity refers to it.
struct IgesEntity {
    int type = 0;
    int form = 0;
    std::vector<std::string> params;
    bool subordinate = false;
};

inline std::string IgesNumber(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.12G", v);
    std::string s = buf;
    if (s.find_first_of(".E") == std::string::npos)
        s += ".";
    return s;
}

inline std::string IgesHollerith(const std::string& text)
{
    return std::to_string(text.size()) + "H" + text;
}

namespace iges_internal {

inline std::string Record(const std::string& data, char section, int sequence)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%7d", section, sequence);
    std::string line = data;
    line.resize(72, ' ');
    return line + tail + "\n";
}

/// Cuts a free-format text into lines of at most width characters, breaking after a comma.
inline std::vector<std::string> Wrap(const std::string& text, size_t width)
{
    std::vector<std::string> lines;
    std::string current;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(",;", start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string token = text.substr(start, end - start);
        if (current.size() + token.size() > width) {
            lines.push_back(current);
            current.clear();
        }
        current += token;
        start = end;
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

inline std::string Field8(const std::string& s)
{
    return std::string(8 - std::min<size_t>(8, s.size()), ' ') + s;
}

} // namespace iges_internal

/// The whole file. unitName is the global section's unit name (used by flag 3);
/// resolution is in file units.
inline std::string MakeIgesText(int unitFlag, const std::string& unitName, double resolution,
                                const std::vector<IgesEntity>& entities)
{
    using namespace iges_internal;
    std::string out;
    out += Record("Hand-written test model", 'S', 1);
    const std::string global = "1H,,1H;," + IgesHollerith("kalvex test") + "," + IgesHollerith("test.igs") + "," +
                               IgesHollerith("kalvex") + "," + IgesHollerith("1") + ",32,38,6,308,15," +
                               IgesHollerith("kalvex test") + ",1.," + std::to_string(unitFlag) + "," +
                               IgesHollerith(unitName) + ",1,0.01," + IgesHollerith("20260101.120000") + "," +
                               IgesNumber(resolution) + ",0.," + IgesHollerith("test") + "," + IgesHollerith("test") +
                               ",11,0," + IgesHollerith("20260101.120000") + ";";
    const std::vector<std::string> globalLines = Wrap(global, 72);
    for (size_t i = 0; i < globalLines.size(); ++i)
        out += Record(globalLines[i], 'G', static_cast<int>(i + 1));

    std::vector<std::vector<std::string>> paramLines;
    for (const IgesEntity& e : entities) {
        std::string text = std::to_string(e.type);
        for (const std::string& p : e.params) {
            text += ",";
            text += p[0] == '#' ? std::to_string(2 * std::stoi(p.substr(1)) + 1) : p;
        }
        text += ";";
        paramLines.push_back(Wrap(text, 64));
    }
    int pStart = 1;
    int dSeq = 1;
    for (size_t i = 0; i < entities.size(); ++i) {
        const IgesEntity& e = entities[i];
        const std::string type = std::to_string(e.type);
        const std::string status = e.subordinate ? "00010001" : "00000000";
        out += Record(Field8(type) + Field8(std::to_string(pStart)) + Field8("0") + Field8("0") + Field8("0") +
                          Field8("0") + Field8("0") + Field8("0") + status,
                      'D', dSeq++);
        out += Record(Field8(type) + Field8("0") + Field8("0") + Field8(std::to_string(paramLines[i].size())) +
                          Field8(std::to_string(e.form)) + Field8("") + Field8("") + Field8("") + Field8("0"),
                      'D', dSeq++);
        pStart += static_cast<int>(paramLines[i].size());
    }
    int pSeq = 1;
    for (size_t i = 0; i < entities.size(); ++i)
        for (const std::string& line : paramLines[i]) {
            std::string data = line;
            data.resize(64, ' ');
            char back[16];
            std::snprintf(back, sizeof back, "%8d", static_cast<int>(2 * i + 1));
            out += Record(data + back, 'P', pSeq++);
        }
    char term[80];
    std::snprintf(term, sizeof term, "S%7dG%7dD%7dP%7d", 1, static_cast<int>(globalLines.size()), dSeq - 1, pSeq - 1);
    out += Record(term, 'T', 1);
    return out;
}

/// A line entity (110) from a to b.
inline IgesEntity IgesLine(const double a[3], const double b[3], bool subordinate = false)
{
    IgesEntity e{110, 0, {}, subordinate};
    for (int i = 0; i < 3; ++i)
        e.params.push_back(IgesNumber(a[i]));
    for (int i = 0; i < 3; ++i)
        e.params.push_back(IgesNumber(b[i]));
    return e;
}

/// A bilinear B-spline surface (128) through four corners p00, p10, p01, p11.
inline IgesEntity IgesBilinearPatch(const double corners[4][3])
{
    IgesEntity e{128, 0, {"1", "1", "1", "1", "0", "0", "1", "0", "0"}, false};
    for (const char* k : {"0.", "0.", "1.", "1.", "0.", "0.", "1.", "1.", "1.", "1.", "1.", "1."})
        e.params.push_back(k);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 3; ++i)
            e.params.push_back(IgesNumber(corners[c][i]));
    for (const char* k : {"0.", "1.", "0.", "1."})
        e.params.push_back(k);
    return e;
}

/// A plane patch and a cylinder in file units: the patch spans width x depth at height
/// z, the cylinder of the given radius and height stands on the origin along Z. Values
/// are in inches and divided by inchesPerUnit for the file.
inline std::string IgesPlaneAndCylinder(int unitFlag, const std::string& unitName, double inchesPerUnit,
                                        double width, double depth, double z, double radius, double height)
{
    const double s = 1.0 / inchesPerUnit;
    const double corners[4][3] = {{0, 0, z * s}, {width * s, 0, z * s}, {0, depth * s, z * s}, {width * s, depth * s, z * s}};
    const double axisA[3] = {0, 0, 0};
    const double axisB[3] = {0, 0, height * s};
    const double genA[3] = {radius * s, 0, 0};
    const double genB[3] = {radius * s, 0, height * s};
    std::vector<IgesEntity> entities;
    entities.push_back(IgesBilinearPatch(corners));
    entities.push_back(IgesLine(axisA, axisB, true));
    entities.push_back(IgesLine(genA, genB, true));
    entities.push_back(IgesEntity{120, 0, {"#1", "#2", "0.", IgesNumber(6.283185307179586)}, false});
    return MakeIgesText(unitFlag, unitName, 1e-7 * s, entities);
}

/// One changed pointer in a file this translator wrote: the first trimmed surface (144)
/// names itself as its surface, which the translator follows into a null read. The text
/// is returned unchanged when it holds no trimmed surface.
inline std::string IgesWithSelfPointingTrimmedSurface(std::string text)
{
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        if (line.size() >= 80 && line[72] == 'P' && line.rfind("144,", 0) == 0) {
            const std::string self = std::to_string(std::stoi(line.substr(64, 8)));
            const size_t comma = line.find(',', 4);
            std::string changed = "144," + self + line.substr(comma, 64 - comma);
            changed.resize(64, ' ');
            text.replace(start, 64, changed);
            return text;
        }
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return text;
}

} // namespace testsupport
