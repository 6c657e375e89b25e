#include "varnoq/ascii_transfer.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"
#include "varnoq/measurement_list.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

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

// A run of number characters as a value; false unless the whole run is one number, so
// "1..2" or "1.2-3" is reported rather than read as its first part.
bool ConvertRun(std::string_view run, double& value)
{
    const std::string text(run);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::size_t RunLength(std::string_view text, std::string_view chars)
{
    std::size_t n = 0;
    while (n < text.size() && chars.find(text[n]) != std::string_view::npos)
        ++n;
    return n;
}

std::string LineError(int lineNumber, std::string_view line, std::string_view run)
{
    return Format("Line %d (\"%s\"): \"%s\" is not a number. Nothing was imported.", lineNumber,
                  std::string(Trim(line)).c_str(), std::string(run).c_str());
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

ImportResult ParseImportText(std::string_view text, bool subgroupMode)
{
    ImportResult result;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;

        if (subgroupMode) {
            std::string_view rest = line;
            for (;;) {
                const std::size_t start = rest.find_first_of(kNumberChars);
                if (start == std::string_view::npos)
                    break;
                rest.remove_prefix(start);
                const std::size_t n = RunLength(rest, kNumberChars);
                ImportedValue v;
                if (!ConvertRun(rest.substr(0, n), v.value)) {
                    result.values.clear();
                    result.error = LineError(lineNumber, line, rest.substr(0, n));
                    return result;
                }
                result.values.push_back(v);
                rest.remove_prefix(n);
            }
            continue;
        }

        if (line.empty() || kNumberChars.find(line.front()) == std::string_view::npos) {
            if (result.values.empty())
                continue; // titles before the data
            result.endedByText = true;
            break;
        }
        const std::vector<std::string_view> fields = SplitFields(line);
        const std::string_view run = fields[0].substr(0, RunLength(fields[0], kNumberChars));
        ImportedValue v;
        if (!ConvertRun(run, v.value)) {
            result.values.clear();
            result.error = LineError(lineNumber, line, fields[0]);
            return result;
        }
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
    return result;
}
