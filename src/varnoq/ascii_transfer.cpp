#include "varnoq/ascii_transfer.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/measurement_list.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

constexpr std::string_view kNumberChars = "+-.0123456789";

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.push_back(Trim(line.substr(0, comma)));
        if (comma == std::string_view::npos)
            return fields;
        line.remove_prefix(comma + 1);
    }
}

bool ReadSigned(std::string_view text, double& value)
{
    if (text.empty())
        return false;
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return false;
    // from_chars reads "inf" and "nan" too: a number starts with a digit or a point.
    const std::size_t first = text.find_first_not_of("+-");
    if (first == std::string_view::npos || (text[first] != '.' && !std::isdigit(static_cast<unsigned char>(text[first]))))
        return false;
    value = v;
    return true;
}

// A whole field as one number, in the C locale's notation whatever the user's locale:
// "1.5e-05" is 1.5e-05, and "1.5 mm", "1..2", "inf" or an empty field are no number.
bool ReadNumber(std::string_view field, double& value)
{
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1); // from_chars takes a minus only
        if (!field.empty() && field.front() == '-')
            return false;
    }
    return ReadSigned(field, value);
}

// A token that starts as a number does ("1.2.3", "-x"): a mistyped value, not a title.
bool LooksLikeNumber(std::string_view token)
{
    return !token.empty() && kNumberChars.find(token.front()) != std::string_view::npos;
}

std::size_t RunLength(std::string_view text, std::string_view chars)
{
    std::size_t n = 0;
    while (n < text.size() && chars.find(text[n]) != std::string_view::npos)
        ++n;
    return n;
}

std::string LineError(int lineNumber, std::string_view line, std::string_view what)
{
    return Format("Line %d (\"%s\"): %s. Nothing was imported.", lineNumber, std::string(Trim(line)).c_str(),
                  std::string(what).c_str());
}

std::string NotANumber(int lineNumber, std::string_view line, std::string_view field)
{
    return LineError(lineNumber, line, Format("\"%s\" is not a number", std::string(field).c_str()));
}

// Blanks and tabs separate the values inside a field of a subgroup line.
std::vector<std::string_view> SplitBlanks(std::string_view field)
{
    std::vector<std::string_view> tokens;
    while (!field.empty()) {
        const std::size_t start = field.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            break;
        field.remove_prefix(start);
        const std::size_t end = field.find_first_of(" \t");
        tokens.push_back(field.substr(0, end));
        field.remove_prefix(end == std::string_view::npos ? field.size() : end);
    }
    return tokens;
}

} // namespace

ExportFields ReadExportFields()
{
    ExportFields f;
    f.featureId = GetProfileInt("Varnoq", "Exp FID", 1) != 0;
    f.date = GetProfileInt("Varnoq", "Exp date", 1) != 0;
    f.op = GetProfileInt("Varnoq", "Exp oper", 1) != 0;
    f.serial = GetProfileInt("Varnoq", "Exp sn", 1) != 0;
    f.fixtures = GetProfileInt("Varnoq", "Exp fix", 1) != 0;
    f.codes = GetProfileInt("Varnoq", "SPC Codes", 1) != 0;
    f.subgroups = GetProfileInt("Varnoq", "Subgroups", 0) != 0;
    return f;
}

std::string ExportText(const CVarnoqDb& db, const std::string& onlyName, const ExportFields& fields, int decimals,
                       const std::function<void(const std::string&)>& onHeader)
{
    std::string out;
    const CObList* headers = db.GetHeaders();
    if (!headers)
        return out;
    for (POSITION pos = headers->GetHeadPosition(); pos;) {
        const auto* header = static_cast<const CVarnoqObject*>(headers->GetNext(pos));
        if (!onlyName.empty() && header->GetName() != onlyName)
            continue;
        if (onHeader)
            onHeader(header->GetName());
        const int size = header->m_subgroupSize < 1 ? 1 : header->m_subgroupSize;
        std::string line;
        int counter = 0;
        for (const CVarnoqData* each : MeasurementsOf(*header)) {
            const CVarnoqData& d = *each;
            const std::string value = d.FormatValue(decimals);
            if (fields.subgroups) {
                line = counter > 0 ? line + ", " + value : value;
                if (++counter == size) {
                    out += line + "\r\n";
                    line.clear();
                    counter = 0;
                }
                continue;
            }
            line = fields.featureId ? header->GetName() + ", " + value : value;
            if (fields.date)
                line += ", " + d.FormatTimeStamp();
            if (fields.serial)
                line += ", " + d.m_serialNumber;
            if (fields.op)
                line += ", " + d.m_operator;
            if (fields.fixtures)
                line += ", " + d.m_fixture1 + ", " + d.m_fixture2 + ", " + d.m_fixture3;
            if (fields.codes)
                line += ", " + d.m_comment;
            out += line + "\r\n";
        }
        if (fields.subgroups && counter > 0)
            out += line + "\r\n";
        out += "\r\n";
    }
    return out;
}

ImportResult ParseImportText(std::string_view text, bool subgroupMode, const std::string& featureName)
{
    ImportResult result;
    int lineNumber = 0;
    int textLine = 0; // the first line of text after the data, 0 while there is none
    std::string_view textLineText;
    bool otherFeatures = false;
    auto fail = [&result](std::string error) {
        result.values.clear();
        result.error = std::move(error);
        return result;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (Trim(line).empty())
            continue; // blank lines separate headers or subgroups; they end nothing

        if (subgroupMode) {
            std::vector<double> values;
            bool anyText = false, anyEmpty = false;
            std::string_view bad;
            for (const std::string_view field : SplitFields(line)) {
                const std::vector<std::string_view> tokens = SplitBlanks(field);
                if (tokens.empty())
                    anyEmpty = true;
                for (const std::string_view token : tokens) {
                    double v = 0;
                    if (ReadNumber(token, v)) {
                        values.push_back(v);
                    } else if (!anyText) {
                        anyText = true;
                        bad = token;
                    }
                }
            }
            if (values.empty() && !anyText)
                continue;
            // A title is text; "1.2.3" looks like a value and is a mistyped one.
            if (values.empty() && result.values.empty() && !LooksLikeNumber(bad))
                continue; // titles before the data
            if (anyText)
                return fail(NotANumber(lineNumber, line, bad));
            // A missing value would move every later value into the wrong subgroup.
            if (anyEmpty)
                return fail(LineError(lineNumber, line, "a value is missing between two commas"));
            for (double v : values) {
                ImportedValue value;
                value.value = v;
                result.values.push_back(std::move(value));
            }
            continue;
        }

        std::vector<std::string_view> fields = SplitFields(line);
        // An export with feature IDs: the name, then the measurement's fields. A name may
        // start with a digit ("2 X"): it is a name when it is no number, or the very name
        // imported into. Lines of other headers are left to them.
        const bool startsWithNumber = kNumberChars.find(Trim(line).front()) != std::string_view::npos;
        const std::string_view ownName = Trim(featureName);
        double probe = 0;
        const bool idLine = fields.size() > 1 && ReadNumber(fields[1], probe) &&
                            (!ReadNumber(fields[0], probe) || (!ownName.empty() && fields[0] == ownName));
        if (idLine) {
            if (!ownName.empty() && fields[0] != ownName) {
                otherFeatures = true;
                continue;
            }
            fields.erase(fields.begin());
        } else if (!startsWithNumber) {
            if (!result.values.empty() && textLine == 0) {
                textLine = lineNumber; // text after the data: the end, unless data follows
                textLineText = line;
            }
            continue;
        }
        if (textLine != 0)
            return fail(LineError(textLine, textLineText, "text between measurements"));
        ImportedValue v;
        if (!ReadNumber(fields[0], v.value))
            return fail(NotANumber(lineNumber, line, fields[0]));
        // A number where the date belongs is the rest of a value typed with a decimal comma
        // ("1,5" is one and a half, not 1 of a date "5"): refused, not read as 1.
        if (fields.size() > 1 && ReadNumber(fields[1], probe))
            return fail(LineError(lineNumber, line,
                                  Format("\"%s\" stands where the date belongs; write a decimal point, not a "
                                         "comma, in \"%s,%s\"",
                                         std::string(fields[1]).c_str(), std::string(fields[0]).c_str(),
                                         std::string(fields[1]).c_str())));
        COleDateTime date;
        if (fields.size() > 1) {
            std::string_view d = fields[1];
            d = d.substr(0, RunLength(d, "-.0123456789/"));
            if (!d.empty())
                (void)date.ParseDate(d); // a date that does not read leaves the zero date
        }
        if (fields.size() > 2) {
            std::string_view t = fields[2];
            t = t.substr(0, RunLength(t, "-.0123456789/:"));
            COleDateTime time;
            if (!t.empty() && time.ParseTime(t))
                date.m_dt += time.m_dt;
        }
        v.stamp = date;
        std::string* texts[] = {&v.serial, &v.op, &v.fixture1, &v.fixture2, &v.fixture3};
        for (std::size_t k = 0; k < 5 && k + 3 < fields.size(); ++k)
            *texts[k] = std::string(fields[k + 3]);
        result.values.push_back(std::move(v));
    }
    result.endedByText = textLine != 0;
    if (result.values.empty() && otherFeatures)
        result.error = Format("The file holds measurements of other features only, none of \"%s\". Nothing was "
                              "imported.",
                              featureName.c_str());
    return result;
}
