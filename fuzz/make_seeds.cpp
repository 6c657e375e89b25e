// Writes the fuzz targets' seed corpora with the project's own writers, beside one
// regression input per fault the fuzzing found. Run by `bash fuzz/run seeds`; the
// output is kept small and committed under fuzz/corpus/<target>/.
#include "library/library_file.h"
#include "machine/probing/linear_comp_file.h"
#include "model/ent_tp.h"
#include "model/hit_tp.h"
#include "model/main_object.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/tol_tp.h"
#include "model/view_tp.h"
#include "platform/archive.h"
#include "platform/ini_document.h"
#include "platform/ob_list.h"
#include "platform/ui/bmp_file.h"
#include "probes/stylus_db_file.h"
#include "shell/program_file.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Every Put call resolves against this folder, so main sets it from its first argument before it
// calls any seed function.
std::filesystem::path g_root;

// Creates the target's folder when it is absent and replaces a file of the same name. A rerun
// therefore refreshes the seeds, but a seed that is renamed here leaves its old file behind.
void Put(const std::string& target, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path folder = g_root / target;
    std::filesystem::create_directories(folder);
    // Binary mode keeps line ends and NUL bytes as given. The stream is a temporary, so it is
    // flushed and closed at the end of this statement.
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
}

// Copies by the string's length rather than up to a terminator, so the NUL bytes that some ini
// seeds contain reach the file.
void Put(const std::string& target, const std::string& name, const std::string& text)
{
    Put(target, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void IniSeeds()
{
    CIniDocument doc;
    (void)doc.Set("SYSTEM SETTINGS", "Beeper On", "1");
    (void)doc.Set("SYSTEM SETTINGS", "cflags", "4098.0");
    (void)doc.Set("Recent File List", "File1", "/home/op/parts/bracket.PDX");
    (void)doc.Set("Padded", "value", "  two\nlines\t\"quoted\" ");
    // The last value set above has leading and trailing blanks, a newline, a tab and quotes, which
    // the serialized text has to carry.
    Put("ini", "profile.ini", doc.Serialize());
    // The explicit length 14 counts the three NULs, "Padded" and "VALUE" (3 + 6 + 5). Without it
    // the string would end at its first NUL and be empty.
    Put("ini", "set-probe", doc.Serialize() + std::string("\0Padded\0VALUE\0", 14) + "new value");
    // Regressions: CR CR LF lost a CR at each rewrite; a duplicate key outlived its removal.
    Put("ini", "regression-cr-cr-lf", std::string("[S]\r\r\nk=1\r\r\n; note\r\r\r\n"));
    // Section S and key k each appear in both cases, giving three entries that differ only in case
    // or value. The tail is 5 bytes long: three NULs around "S" and "k".
    Put("ini", "regression-duplicate-key", "[S]\nk=1\nK=2\n[s]\nk=3\n" + std::string("\0S\0k\0", 5));
}

void LerrorSeeds()
{
    CIniDocument doc;
    const SCompPoint x[] = {{0, 0}, {10, 10.001}, {20, 20.0015}};
    const SCompPoint y[] = {{-5, -5.0004}, {5, 5.0004}};
    // In fixed notation 1e256 takes 257 digits before the decimal point, just past the 255
    // characters named below.
    const SCompPoint z[] = {{1e256, -1e256}};
    (void)WriteCompAxis(doc, 0, x);
    (void)WriteCompAxis(doc, 1, y);
    Put("lerror", "three-axes", doc.Serialize());
    // Regressions: a huge value was cut at 255 characters; "inf" read as 0.
    (void)WriteCompAxis(doc, 2, z);
    // The same document is written on, so axis 2 with its huge pair joins the ordinary axes 0 and
    // 1 written before.
    Put("lerror", "regression-huge-value", doc.Serialize());
    // Written as plain text, since the values are the point here: two are not finite, and 1e400
    // lies beyond the largest double, about 1.8e308.
    Put("lerror", "regression-not-finite",
        "[Number of Entries]\nNumber of Entries 0=3\n[Nominal Data 0]\nvalue 0=inf\nvalue 1=nan\nvalue 2=1e400\n");
}

void BitmapSeeds()
{
    // 3 x 2 at 24 bits, 4 x 2 at 8 bits run-length encoded, 2 x 2 at 4 bits.
    BITMAPINFOHEADER h;
    h.biWidth = 3;
    h.biHeight = 2;
    h.biBitCount = 24;
    // Pixels are stored blue, green, red, so 0, 0, 255 is red. A row of 3 pixels takes 9 bytes and
    // is padded to 12, a multiple of 4, which makes 24 bytes for the two rows.
    const std::vector<std::uint8_t> rgb = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
                                           255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
    Put("bitmap", "rgb24.bmp", WriteBmpFile(&h, 0, rgb.data(), rgb.size()));

    // The writer receives only a header pointer and a colour count, so the colour table has to
    // follow the header directly in memory. Sixteen entries are enough for the 4-bit image, the
    // largest table used here.
    struct WithTable {
        BITMAPINFOHEADER header;
        RGBQUAD table[16];
    } t{};
    t.header.biWidth = 4;
    t.header.biHeight = 2;
    t.header.biBitCount = 8;
    t.header.biCompression = BI_RLE8;
    t.header.biClrUsed = 3;
    t.table[1] = {0, 0, 255, 0};
    t.table[2] = {255, 0, 0, 0};
    // Row one is 3 pixels of colour 1, then 1 of colour 2; 0, 0 ends the row. Next, 0, 3 announces
    // three literal pixels 2, 1, 2 with a pad byte to keep the length even, then 1 pixel of colour
    // 1. The closing 0, 1 ends the bitmap.
    const std::vector<std::uint8_t> rle = {3, 1, 1, 2, 0, 0, 0, 3, 2, 1, 2, 0, 1, 1, 0, 1};
    t.header.biSizeImage = static_cast<DWORD>(rle.size());
    Put("bitmap", "rle8.bmp", WriteBmpFile(&t.header, 3, rle.data(), rle.size()));

    // Clears the header only; the table keeps the colours 1 and 2 set for the run-length image,
    // and the nibbles below use them.
    t.header = {};
    t.header.biWidth = 2;
    t.header.biHeight = 2;
    t.header.biBitCount = 4;
    // Each byte holds two pixels, the high nibble first: 0x12 is colour 1, then colour 2. One byte
    // per row is padded to 4.
    const std::vector<std::uint8_t> nibbles = {0x12, 0, 0, 0, 0x21, 0, 0, 0};
    Put("bitmap", "palette4.bmp", WriteBmpFile(&t.header, 16, nibbles.data(), nibbles.size()));

    // Regression: 62 bytes declaring a 32768 x 32768 run-length image.
    t.header = {};
    t.header.biWidth = 32768;
    t.header.biHeight = 32768;
    t.header.biBitCount = 8;
    t.header.biCompression = BI_RLE8;
    t.header.biClrUsed = 1;
    // One run of 255 pixels and the end mark, against 1,073,741,824 declared pixels. With 14 bytes
    // of file header, 40 of info header and 4 for one colour, the file comes to 62 bytes.
    const std::vector<std::uint8_t> few = {255, 0, 0, 1};
    t.header.biSizeImage = static_cast<DWORD>(few.size());
    Put("bitmap", "regression-huge-rle.bmp", WriteBmpFile(&t.header, 1, few.data(), few.size()));
}

void InspectionSeeds()
{
    // Three views with unit axes, their origins at x = 0, 0.25 and 0.5, so the records differ from
    // one another.
    std::vector<view_tp> table(3);
    for (int i = 0; i < 3; ++i) {
        table[static_cast<std::size_t>(i)].m_serial = static_cast<std::int16_t>(i);
        table[static_cast<std::size_t>(i)].m_origin[0] = 0.25 * i;
        for (int a = 0; a < 3; ++a)
            table[static_cast<std::size_t>(i)].m_axes[a][a] = 1.0;
    }
    const InspectionFileHeader header{1, 2, 1, 3};

    MainObject empty;
    // The span covers just the first view, and the object list has nothing added to it.
    Put("program", "empty.PDX", WriteInspectionFile({0, 0, 0, 0}, std::span<const view_tp>(table.data(), 1), &empty));

    MainObject program;
    auto* circle = new ent_tp;
    circle->m_kind = Kind::Circle;
    circle->m_creationCode = 'M';
    circle->m_label = "Bore A";
    circle->m_planeCode = '3';
    circle->m_location[0] = 1.25;
    circle->m_geometry.circle.radius = 0.375;
    circle->m_geometry.circle.normal[2] = 1.0;
    circle->m_geometry.circle.count = 2;
    circle->m_hitList = new CObList(10);
    for (int i = 0; i < 2; ++i) {
        auto* hit = new hit_tp;
        // The hits lie at x = 1.625 and 0.875, opposite ends of a diameter through the centre at
        // 1.25, which agrees with the radius 0.375.
        hit->m_position[0] = 1.25 + (i == 0 ? 0.375 : -0.375);
        hit->m_approachCode = '5';
        circle->m_hitList->AddTail(hit);
    }
    // The count is a field of its own beside the list, so it has to be set to the two hits added
    // above.
    circle->m_hitCount = 2;
    circle->m_tolList = new CObList(10);
    auto* tol = new tol_tp;
    tol->m_letter = 'D';
    tol->m_flag = 1;
    // Twice the radius of 0.375, so the tolerance agrees with the circle it belongs to.
    tol->m_value = 0.75;
    tol->m_plus = 0.001;
    tol->m_minus = -0.001;
    circle->m_tolList->AddTail(tol);
    program.m_featureList->AddTail(circle);

    auto* plane = new ent_tp;
    plane->m_kind = Kind::Plane;
    plane->m_creationCode = 'C';
    plane->m_pcsNumber = 1;
    plane->m_geometry.plane.normal[2] = 1.0;
    program.m_featureList->AddTail(plane);

    auto* state = new ent_tp;
    state->m_kind = Kind::PcsState;
    state->m_geometry.pcsState = {1, 2, 2};
    program.m_featureList->AddTail(state);
    Put("program", "circle-plane-state.PDX", WriteInspectionFile(header, table, &program));
}

void VarnoqSeeds()
{
    // A null list stands for a database without headers.
    Put("varnoq", "empty.VNQ", StoreVarnoqDatabase(nullptr));
    CObList headers;
    for (int i = 0; i < 2; ++i) {
        auto* h = new CVarnoqObject;
        h->m_nominal = 1.0 + i;
        h->m_plusTol = 0.005;
        h->m_minusTol = -0.005;
        h->m_lookback = 5;
        h->m_subgroupSize = 2;
        h->m_characteristic = '2';
        h->m_featureId = 12 + i;
        h->m_name = i == 0 ? "CIR1 DIA" : "PLN2 FLAT";
        h->m_created = COleDateTime(46000.4375);
        h->m_flags.m_flags = 0x84;
        // The first header gets 1.0012, 1.0022 and 1.0032, all within 0.005 of its nominal 1.0;
        // the second gets the same values plus 1. The times step by one day, as COleDateTime
        // counts in days.
        for (int m = 0; m < 3; ++m)
            h->AddMeasurement(1.0012 + 0.001 * m + i, "", 0, COleDateTime(46000.5 + m), "", "", "", "", "", m + 1);
        headers.AddTail(h);
    }
    Put("varnoq", "two-headers.VNQ", StoreVarnoqDatabase(&headers));
    // The list holds plain pointers, so its objects are deleted here, after the bytes have been
    // stored.
    while (!headers.IsEmpty())
        DeleteArchivedObject(headers.RemoveHead());
}

void StylusSeeds()
{
    StylusDb empty;
    Put("stylus", "tip-0.db", StylusDbBytes(empty));
    StylusDb db;
    for (int number = 1; number <= 2; ++number) {
        auto* tip = new Stylus_tp(number, 1);
        tip->m_diameter = 0.0787 * number;
        tip->m_centre[0] = 0.5 * number;
        tip->m_label = number == 1 ? "Star +X" : "Long 4 mm";
        db.AddTail(tip);
    }
    // Selects the second tip by the same pair of numbers its constructor got, once both tips are
    // in the database.
    db.SetActiveTip(2, 1);
    Put("stylus", "two-tips.db", StylusDbBytes(db));
}

void LibrarySeeds()
{
    Put("library", "empty.PDL", WriteLibraryBytes({}));
    std::vector<LibraryTab> tabs(2);
    tabs[0].caption = "Holes";
    tabs[1].caption = "Slots";
    LibraryRecords entry;
    // The header record goes in first and the feature records follow it within the same entry.
    entry.push_back(MakeEntryHeader("Bolt circle", 1.7e9));
    auto point = std::make_unique<ent_tp>();
    point->m_kind = Kind::Point;
    point->m_creationCode = 'M';
    point->m_featureNumber = 1;
    point->m_uniqueId = 1;
    point->m_label = "P1";
    point->m_geometry.point.position[0] = 2.5;
    entry.push_back(std::move(point));
    // Only the first tab receives an entry, so one file covers both a filled and an empty tab.
    tabs[0].entries.push_back(std::move(entry));
    Put("library", "two-tabs.PDL", WriteLibraryBytes(tabs));
}

// Copies each file of the parts folder under its own name, then adds the cone case. Its 4e-323
// degrees is still a nonzero double, but multiplied by pi/180 it falls below half the smallest
// one, about 4.9e-324, and rounds to 0.
void PartSeeds(const std::filesystem::path& parts)
{
    for (const auto& entry : std::filesystem::directory_iterator(parts)) {
        std::ifstream in(entry.path(), std::ios::binary);
        Put("part", entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Regression: a cone whose angle rounds to 0 radians was accepted.
    Put("part", "regression-tiny-cone.part", "sphere at 0 0 0 radius 1\ncone at 0 0 0 axis 0 0 1 angle 4e-323\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Both folders are required; a wrong count ends with 2 before anything is written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds <corpus folder> <resources/parts folder>\n");
        return 2;
    }
    g_root = argv[1];
    IniSeeds();
    LerrorSeeds();
    BitmapSeeds();
    InspectionSeeds();
    VarnoqSeeds();
    StylusSeeds();
    LibrarySeeds();
    PartSeeds(argv[2]);
    return 0;
}
