// The SPC output file and the real-time SPC record, whole. Whatever an existing file holds
// (any first line, any history, a last line cut short), a run's append either refuses and
// leaves the file byte for byte, or keeps every byte that was there and adds the run's
// records, which read back field by field as the texts and values they came from. The SPC
// file's first line, which decides the layout, is checked on its own too: any text gives a
// layout or none, a study run is accepted only by a study file, production records go into
// it as M01 lines, and the header each layout writes reads back as that layout.
//
// Input: a flags byte, then the program name, serial number, two feature labels and the
// operator (also the fixture texts), each ended by a NUL, then the existing file's bytes.
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "platform/ob_list.h"
#include "statsout/realtime_spc_record.h"
#include "statsout/spc_file.h"
#include "statsout/spc_file_header.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

bool SameOptions(const SpcOptions& a, const SpcOptions& b)
{
    return a.programName == b.programName && a.date == b.date && a.serial == b.serial && a.fixtures == b.fixtures &&
           a.valuesOnly == b.valuesOnly;
}

void CheckFirstLine(std::string_view firstLine, const SpcOptions& profile)
{
    const std::optional<SpcFileLayout> parsed = ParseSpcFileHeader(firstLine, profile);
    for (const bool study : {false, true}) {
        const SpcExistingFile existing = CheckExistingSpcFile(firstLine, profile, study);
        if ((existing.check == SpcFileCheck::kNoLayout) != !parsed)
            __builtin_trap(); // the check and the reader disagree on whether the line names a layout
        if (!parsed)
            continue;
        if (existing.file.layout != parsed->layout)
            __builtin_trap();
        if (study && (existing.check == SpcFileCheck::kAccepted) != (parsed->layout == SpcLayout::kM03))
            __builtin_trap(); // a study run went into a production file, or a study file refused it
        // Accepted records take the file's layout, except that production records go into a
        // study file as M01 lines.
        const bool productionIntoStudy = !study && parsed->layout == SpcLayout::kM03;
        if (existing.check == SpcFileCheck::kAccepted && existing.records != parsed->layout &&
            !(productionIntoStudy && existing.records == SpcLayout::kM01))
            __builtin_trap(); // accepted records in a layout other than the file's
    }
    if (!parsed)
        return;
    const std::string header = SpcFileHeader(parsed->layout, parsed->options, SpcStudy{}, "PART.PDX");
    const std::optional<SpcFileLayout> again = ParseSpcFileHeader(header.substr(0, header.find('\n')), profile);
    if (!again || again->layout != parsed->layout)
        __builtin_trap(); // a written header does not read back as its layout
    if (parsed->layout == SpcLayout::kM02 && !SameOptions(again->options, parsed->options))
        __builtin_trap(); // the M02 tokens do not read back as written
}

// Comma-separated records as an outside tool reads them: a field that starts with '"' runs
// to the next lone '"' ("" is one quote) and may hold commas and line breaks; any other
// field holds no quote. Every record ends in '\n'. Nothing for text that breaks a rule.
using Records = std::vector<std::vector<std::string>>;
std::optional<Records> ReadCsv(std::string_view text)
{
    Records records;
    std::vector<std::string> record;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string field;
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i == text.size())
                    return std::nullopt; // unterminated quote
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\n')
                return std::nullopt; // text after the closing quote
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\n') {
                if (text[i] == '"')
                    return std::nullopt; // a quote in a field that is not quoted
                field += text[i++];
            }
        }
        if (i == text.size())
            return std::nullopt; // a record without its line end
        record.push_back(std::move(field));
        if (text[i++] == '\n')
            records.push_back(std::move(record)), record.clear();
    }
    return records;
}

// Right-aligned in `width` bytes, cut to `cut` bytes first (0: not cut), as the layouts'
// fixed-width fields are.
std::string Fixed(std::string text, std::size_t width, std::size_t cut = 0)
{
    if (cut && text.size() > cut)
        text.resize(cut);
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// A record's fields on stderr, for the report of a mismatch.
void Show(const char* what, const std::vector<std::string>& fields)
{
    std::fprintf(stderr, "%s:", what);
    for (const std::string& field : fields)
        std::fprintf(stderr, " [%s]", field.c_str());
    std::fprintf(stderr, "\n");
}

constexpr char kDate[] = "12/31/2002, 14:05:00";
constexpr char kDay[] = "12/31/2002";
constexpr char kTime[] = " 14:05:00";

struct Run {
    std::string program, serial, labels[2], op;
};

struct Features {
    CObList list;
    std::vector<std::unique_ptr<ent_tp>> owned;

    ent_tp* Add(std::int16_t kind, int number, const std::string& label, std::uint32_t spcBits)
    {
        auto f = std::make_unique<ent_tp>();
        f->m_kind = kind;
        f->m_planeCode = 'A';
        f->m_featureNumber = number;
        f->m_label = label;
        for (int bit = 0; bit < 32; ++bit)
            f->m_spcFlags.Select(bit, ((spcBits >> bit) & 1u) != 0);
        list.AddTail(f.get());
        owned.push_back(std::move(f));
        return owned.back().get();
    }
    explicit Features(const Run& run)
    {
        ent_tp* hole = Add(Kind::Circle, 12, run.labels[0], (1u << 0) | (1u << 1) | (1u << 3));
        hole->m_location[0] = 1.5;
        hole->m_location[1] = -2.25;
        hole->m_geometry.circle.radius = 0.25;
        ent_tp* point = Add(Kind::Point, 13, run.labels[1], (1u << 0) | (1u << 2));
        point->m_location[0] = -3.125;
        point->m_location[2] = 1e6;
        Add(Kind::Circle, 14, run.labels[0], 1u << 0)->m_formatFlags.MarkDeleted(true);
    }
    std::vector<const ent_tp*> Live() const { return {owned[0].get(), owned[1].get()}; }
};

std::string Folder()
{
    static const std::string folder = [] {
        // A memory file system keeps the appends' flushes cheap.
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
                              "/fuzz_spc.XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    // The folder goes when the run ends, so repeated runs leave no scratch behind in memory.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Place(const std::string& path, const std::optional<std::string>& content)
{
    std::remove(path.c_str());
    if (content) {
        std::ofstream out(path, std::ios::binary);
        out.write(content->data(), static_cast<std::streamsize>(content->size()));
        if (!out)
            std::abort();
    }
}

// What an append that went through must leave: every old byte, a line end for a last line
// cut short (and a note saying so), then the added text, which is returned.
std::string_view Added(const std::optional<std::string>& before, const std::string& after, bool written,
                       const std::string& note)
{
    if (!written)
        __builtin_trap(); // nothing in the file's content stops an append
    const std::string old = before.value_or("");
    if (after.compare(0, old.size(), old) != 0)
        __builtin_trap(); // the history changed
    const bool cutShort = !old.empty() && old.back() != '\n';
    if (cutShort != !note.empty())
        __builtin_trap(); // a cut-short last line not reported, or one reported that was whole
    std::string_view added(after);
    added.remove_prefix(old.size());
    if (cutShort) {
        if (added.empty() || added.front() != '\n')
            __builtin_trap(); // the cut-short line was not ended
        added.remove_prefix(1);
    }
    return added;
}

void CheckSpcFile(const std::optional<std::string>& before, const Run& run, const SpcOptions& options, bool inStudy)
{
    const std::string path = Folder() + "/part.spc";
    Place(path, before);
    Features features(run);
    const SpcRunTexts texts{run.program, kDate, run.serial, run.op, run.op, run.op};
    SpcStudy study;
    study.op = run.op;
    study.trial = 2;
    study.part = 1;
    const SpcWriteResult result = AppendSpcFile(path, options, texts, inStudy ? &study : nullptr, &features.list);
    const std::optional<std::string> after = ReadWhole(path);

    const bool isNew = !before || before->empty();
    SpcLayout layout = inStudy ? SpcLayout::kM03 : NewFileLayout(options);
    SpcOptions inForce = options;
    if (!isNew) {
        const SpcExistingFile existing = CheckExistingSpcFile(before->substr(0, before->find('\n')), options, inStudy);
        if (existing.check != SpcFileCheck::kAccepted) {
            if (result.written || result.error.empty() || after != before)
                __builtin_trap(); // a refused file must be left as it was, with the reason
            return;
        }
        layout = existing.records;
        inForce = existing.file.options;
    }
    if (!after || !result.error.empty())
        __builtin_trap();
    std::string_view added = Added(before, *after, result.written, result.note);
    if (isNew) {
        const std::string header = SpcFileHeader(layout, options, inStudy ? study : SpcStudy{}, run.program);
        if (added.substr(0, header.size()) != header)
            __builtin_trap(); // a new file does not start with its layout's header
        added.remove_prefix(header.size());
    }
    const std::optional<Records> read = ReadCsv(added);
    if (!read)
        __builtin_trap(); // the records do not read as comma-separated fields

    Records expected;
    const std::string serial = Fixed(run.serial, 9, 9);
    const bool valuesOnly = inForce.valuesOnly && layout != SpcLayout::kM03;
    std::vector<std::string> runLine; // M02: one record for the run
    if (inForce.programName)
        runLine.push_back(run.program);
    if (inForce.date)
        runLine.insert(runLine.end(), {kDay, kTime});
    if (inForce.serial)
        runLine.push_back(serial);
    if (inForce.fixtures)
        runLine.insert(runLine.end(), {run.op, run.op, run.op});
    bool first = true;
    for (const ent_tp* f : features.Live()) {
        std::string number = std::to_string(f->m_featureNumber); // four digits at least, zero-padded
        number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
        const std::string description = Fixed(f->GetDescription(&features.list, true, false, -1, false, false), 16);
        const std::vector<SpcCharacteristic> values = SpcCharacteristics(*f);
        if (valuesOnly) {
            for (const SpcCharacteristic& v : values)
                expected.push_back({v.value});
            continue;
        }
        switch (layout) {
        case SpcLayout::kM01:
            for (const SpcCharacteristic& v : values)
                expected.push_back({number, description, v.label, kDay, kTime, run.program, serial, v.value});
            break;
        case SpcLayout::kM03:
            for (const SpcCharacteristic& v : values)
                expected.push_back({number, description, v.label, kDay, kTime, serial, inStudy ? run.op : "",
                                    inStudy ? "2" : "0", inStudy ? "1" : "0", v.value}); // a production run has no study
            break;
        case SpcLayout::kM02:
            runLine.push_back(first ? number : " " + number); // features follow each other after ", "
            runLine.push_back(description);
            for (const SpcCharacteristic& v : values)
                runLine.push_back(v.value);
            break;
        }
        first = false;
    }
    if (layout == SpcLayout::kM02 && !valuesOnly) {
        runLine.push_back(" ");
        expected.push_back(runLine);
    }
    if (*read != expected) {
        for (const std::vector<std::string>& record : *read)
            Show("read", record);
        for (const std::vector<std::string>& record : expected)
            Show("wrote", record);
        __builtin_trap(); // the records do not read back as the run wrote them
    }
}

// The real-time record: tab-separated, each a line; texts lose their tabs and line breaks
// to blanks, names and the program name are quoted.
std::string Blanked(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

void CheckRealTimeRecord(const std::optional<std::string>& before, const Run& run)
{
    const std::string path = Folder() + "/part.RTS";
    Place(path, before);
    Features features(run);
    const RealTimeSpcWriteResult result =
        AppendRealTimeSpcRecord(path, RealTimeSpcRunTexts{kDate, run.program, run.serial}, &features.list);
    const std::optional<std::string> after = ReadWhole(path);
    if (!after || !result.error.empty())
        __builtin_trap();
    const std::string_view added = Added(before, *after, result.written, result.note);
    if (added.empty() || added.back() != '\n' || added.find('\n') != added.size() - 1)
        __builtin_trap(); // a record is exactly one line

    std::vector<std::string> read;
    for (std::size_t at = 0;;) {
        const std::size_t tab = added.find('\t', at);
        if (tab == std::string_view::npos) {
            read.emplace_back(added.substr(at, added.size() - 1 - at));
            break;
        }
        read.emplace_back(added.substr(at, tab - at));
        at = tab + 1;
    }
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    std::vector<std::string> expected{kDate, quoted("PROG NAME"), quoted(Fixed(Blanked(run.program), 32, 32)),
                                      quoted("S/N"), Fixed(Blanked(run.serial), 12, 12), ""};
    for (const ent_tp* f : features.Live())
        for (const RealTimeSpcItem& item : RealTimeSpcItems(*f))
            expected.insert(expected.end(), {quoted(std::to_string(f->m_featureNumber) + item.name), item.value});
    if (read != expected) {
        Show("read", read);
        Show("wrote", expected);
        __builtin_trap(); // the record does not read back as the run wrote it
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The flags byte: the profile's layout for new files and its options, a study run, the
    // real-time record instead of the SPC file, and no file at all.
    const std::uint8_t flags = data[0];
    SpcOptions profile;
    profile.format = (flags & 3) % 3;
    profile.fixtures = (flags & 0x04) != 0;
    profile.valuesOnly = (flags & 0x08) != 0;
    const bool study = (flags & 0x10) != 0;
    const bool realTime = (flags & 0x20) != 0;
    const bool noFile = (flags & 0x40) != 0;

    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    Run run;
    for (std::string* text : {&run.program, &run.serial, &run.labels[0], &run.labels[1], &run.op}) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos)
            break; // the texts not given stay empty
        *text = std::string(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    const std::optional<std::string> before = noFile ? std::nullopt : std::optional<std::string>(rest);

    g_globalData.Display().ChooseToleranceColumn(0);
    g_inchPrecision[0] = 4;
    CheckFirstLine(rest.substr(0, rest.find('\n')), profile);
    if (realTime)
        CheckRealTimeRecord(before, run);
    else
        CheckSpcFile(before, run, profile, study);
    return 0;
}
