/*
 * Reads IGES files into kernel breps scaled to inches, and writes kernel geometry back as IGES in
 * inches, using Open CASCADE's translator. A read takes the unit from the file's own text, has the
 * translator treat the numbers as millimetres, applies the scale itself, and sorts the result into
 * faces and loose edges. A write works in two stages: HwIgesWriter first collects items, then
 * WriteText converts them all and Write stores that text on disk. Both directions call
 * InitTranslator before using the translator and turn engine exceptions into status codes.
 */
#include "kernel/iges_io.h"

#include "kernel/brep.h"
#include "kernel/iges_units.h"
#include "kernel/kernel_internal.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESData_IGESModel.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro and Clang through __has_feature, so both are asked.
// The leak checker's interface is included in such builds alone.
#define KX_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_LEAK_CHECK 1
#endif
#endif
#if defined(KX_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr double kMmPerInch = 25.4;

// Both reading and writing call this, and call_once makes concurrent first calls wait until the
// set-up is done.
void InitTranslator()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(KX_LEAK_CHECK)
        // The translator's registry of settings lives as long as the process.
        __lsan::ScopedDisabler registryLivesOn;
#endif
        IGESControl_Controller::Init();
        // The translator's progress lines are not for the operator.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    });
}

// Scaling about the origin multiplies every coordinate by factor. The true argument asks for
// copied geometry, so the source shape is not altered; a factor of exactly 1 skips that work.
TopoDS_Shape Scaled(const TopoDS_Shape& shape, double factor)
{
    if (factor == 1.0)
        return shape;
    gp_Trsf scale;
    scale.SetScale(gp_Pnt(0, 0, 0), factor);
    return BRepBuilderAPI_Transform(shape, scale, true).Shape();
}

// The share of the whole read that parsing the file takes before the transfer starts.
constexpr int kReadShare = 30;

// The translator's transfer progress, as a share of the whole read.
class ProgressReport : public Message_ProgressIndicator {
public:
    explicit ProgressReport(std::function<void(int)> report) : m_report(std::move(report)) {}
    void Show(const Message_ProgressScope&, const Standard_Boolean) override
    {
        // Maps the transfer's position from 0..1 onto 30..99: a half-done transfer gives 30 + 34 =
        // 64 and a finished one 99, so 100 is not reported from here.
        const int percent = kReadShare + static_cast<int>(GetPosition() * (100 - kReadShare - 1));
        // Show can run many times within one percent, so repeats are dropped. An empty report
        // function is allowed.
        if (m_report && percent != m_last) {
            m_last = percent;
            m_report(percent);
        }
    }

private:
    std::function<void(int)> m_report;
    int m_last = -1;
};

} // namespace

IwStatus HwIgesReadGlobal(const std::string& path, int& unitFlag, std::string& unitName)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return HW_IGES_FILE_NOT_FOUND;
    // Only the global section is needed: its records carry 'G' in column 73.
    std::string global;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary, so a CRLF line keeps its carriage return, which is removed
        // here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Column 73 is index 72, and the 72 columns before it hold the data. They are joined
        // without a separator because a value can run on into the next record. The first other
        // line after the section ends the loop, so the rest of a large file is not read.
        if (line.size() >= 73 && line[72] == 'G')
            global += line.substr(0, 72);
        else if (!global.empty())
            break;
    }
    return ParseIgesGlobalUnits(global, unitFlag, unitName) ? IW_SUCCESS : HW_IGES_BAD_FILE;
}

IwStatus HwIgesReadInProcess(const std::string& path, HwIgesImport& out, double inchesPerUnknownUnit,
                             const std::function<void(int percent)>& report)
{
    // Clears results of an earlier read, so that an early return cannot leave them behind.
    out = HwIgesImport{};
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters because this runs
    // outside the try block. A directory also counts as not found.
    if (!std::filesystem::is_regular_file(path, ec))
        return HW_IGES_FILE_NOT_FOUND;
    try {
        InitTranslator();
        IGESControl_Reader reader;
        if (report)
            report(0);
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            return HW_IGES_BAD_FILE;
        if (report)
            report(kReadShare);
        Handle(IGESData_IGESModel) model = reader.IGESModel();
        IGESData_GlobalSection global = model->GlobalSection();
        // The unit as the file states it (the engine rewrites a named unit's flag).
        if (HwIgesReadGlobal(path, out.unitFlag, out.unitName) != IW_SUCCESS) {
            // Falls back on the translator's view of the unit when the file's text gives none.
            out.unitFlag = global.UnitFlag();
            out.unitName = global.UnitName().IsNull() ? std::string() : global.UnitName()->ToCString();
        }
        const double inches = IgesUnitInches(out.unitFlag, out.unitName);
        out.unitKnown = inches > 0.0;
        // A unit that cannot be resolved takes the caller's factor: at 0.5 a coordinate of 10
        // arrives as 5. unitKnown tells the caller which case applied.
        out.inchesPerUnit = out.unitKnown ? inches : inchesPerUnknownUnit;
        // The translator takes shapes to millimetres by its own table; tell it the file is
        // already in millimetres so the numbers arrive as written, and scale them here.
        global.SetUnitFlag(2);
        global.SetUnitName(new TCollection_HAsciiString("MM"));
        // global is an edited copy, so it has to go back into the model, and before TransferRoots,
        // which takes the unit from there.
        model->SetGlobalSection(global);

        Handle(ProgressReport) progress = new ProgressReport(report);
        reader.TransferRoots(progress->Start());
        const TopoDS_Shape shape = Scaled(reader.OneShape(), out.inchesPerUnit);
        if (shape.IsNull())
            return HW_IGES_NOTHING_READ;

        BRep_Builder builder;
        TopoDS_Compound faces;
        builder.MakeCompound(faces);
        // Faces are collected from whatever solids or shells hold them, and that grouping is not
        // kept. A face reached through two parents is visited, and counted, twice.
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            builder.Add(faces, it.Current());
            ++out.faceCount;
        }
        TopoDS_Compound wires;
        builder.MakeCompound(wires);
        // The third argument skips edges that belong to a face, leaving only free curves: a box
        // and a separate line give 6 faces and 1 curve.
        for (TopExp_Explorer it(shape, TopAbs_EDGE, TopAbs_FACE); it.More(); it.Next()) {
            builder.Add(wires, it.Current());
            ++out.curveCount;
        }
        if (out.faceCount > 0)
            out.breps.push_back(IwKernelAccess::MakeBrep(faces));
        if (out.curveCount > 0)
            out.breps.push_back(IwKernelAccess::MakeBrep(wires));
        // At most two breps result, faces before curves. A file holding only points has neither,
        // and counts as nothing read.
        return out.breps.empty() ? HW_IGES_NOTHING_READ : IW_SUCCESS;
    } catch (const Standard_Failure&) {
        // A failure part-way may follow a brep already stored, so the list is emptied and callers
        // get no partial geometry.
        out.breps.clear();
        return HW_IGES_BAD_FILE;
    } catch (const std::exception&) {
        out.breps.clear();
        return HW_IGES_BAD_FILE;
    }
}

struct HwIgesWriter::Items {
    std::vector<gp_Pnt> points;
    std::vector<Handle(Geom_BSplineCurve)> curves;
    std::vector<Handle(Geom_BSplineSurface)> surfaces;
    std::vector<TopoDS_Shape> shapes;
};

HwIgesWriter::HwIgesWriter() : m_items(std::make_unique<Items>()) {}
HwIgesWriter::~HwIgesWriter() = default;

void HwIgesWriter::AddPoint(const IwVector3d& point) { m_items->points.push_back(ToPnt(point)); }

void HwIgesWriter::AddCurve(const IwBSplineCurve& curve)
{
    // Copying detaches the writer from the caller's curve, which may be destroyed before Write.
    // Copy returns the general geometry type, hence the cast back.
    m_items->curves.push_back(Handle(Geom_BSplineCurve)::DownCast(curve.Data().curve->Copy()));
}

void HwIgesWriter::AddSurface(const IwBSplineSurface& surface)
{
    m_items->surfaces.push_back(Handle(Geom_BSplineSurface)::DownCast(surface.Data().surface->Copy()));
}

void HwIgesWriter::AddBrep(const IwBrep& brep)
{
    // Copying a TopoDS_Shape shares the underlying geometry by reference count; WriteText makes
    // the real copy when it scales.
    m_items->shapes.push_back(brep.Data().shape);
}

int HwIgesWriter::GetItemCount() const
{
    return static_cast<int>(m_items->points.size() + m_items->curves.size() + m_items->surfaces.size() +
                            m_items->shapes.size());
}

IwStatus HwIgesWriter::Write(const std::string& path) const
{
    std::string text;
    // The whole text is made before the file is opened, so a failed translation does not truncate
    // an existing file.
    const IwStatus status = WriteText(text);
    if (status != IW_SUCCESS)
        return status;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a full disk shows up in the stream state tested next. A
    // failed open is caught by the same test.
    out.close();
    return out ? IW_SUCCESS : HW_IGES_WRITE_FAILED;
}

IwStatus HwIgesWriter::WriteText(std::string& text) const
{
    // text is filled only at the very end, so it stays empty on failure.
    text.clear();
    try {
        InitTranslator();
        // The translator converts from millimetres to the file's unit: geometry goes in
        // as millimetres and is written in inches.
        IGESControl_Writer writer("IN", 0);
        gp_Trsf toMm;
        // A coordinate of 2 inches goes in as 50.8 mm and is written as 2.
        toMm.SetScale(gp_Pnt(0, 0, 0), kMmPerInch);
        // The loops transform copies and leave the stored items in inches, so the same writer can
        // be written again without scaling twice.
        for (const gp_Pnt& p : m_items->points)
            writer.AddShape(BRepBuilderAPI_MakeVertex(p.Transformed(toMm)).Shape());
        for (const Handle(Geom_BSplineCurve)& c : m_items->curves) {
            Handle(Geom_Geometry) copy = c->Transformed(toMm);
            writer.AddGeom(copy);
        }
        for (const Handle(Geom_BSplineSurface)& s : m_items->surfaces) {
            Handle(Geom_Geometry) copy = s->Transformed(toMm);
            writer.AddGeom(copy);
        }
        for (const TopoDS_Shape& shape : m_items->shapes)
            writer.AddShape(BRepBuilderAPI_Transform(shape, toMm, true).Shape());
        // Completes the model from everything added above, so it must follow the last add and come
        // before Write.
        writer.ComputeModel();
        std::ostringstream out;
        if (!writer.Write(out))
            return HW_IGES_WRITE_FAILED;
        text = std::move(out).str();
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return HW_IGES_WRITE_FAILED;
    }
}
