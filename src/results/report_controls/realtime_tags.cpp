/*
 * Links a row of the tags dialog to a header in the statistics database. Editing finds the header
 * by the name the characteristic dialog builds, while the button picture is looked up by feature
 * id and code. A new header must therefore carry all three to be found both ways. Changes stay in
 * the database object; nothing here writes the file.
 */
#include "results/report_controls/realtime_tags.h"

#include "platform/ui/bitmap_resource.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "statsout/spcdata.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"

bool EditRealTimeTag(CVarnoqDb& database, const RealTimeTagRequest& request, int precision, CWnd* parent)
{
    spcdata dialog(parent);
    dialog.SetCharacteristic(request.featureNumber, request.valueText, request.nominal, request.code);
    dialog.m_nameEditable = 1;
    // SetCharacteristic must have run first, as it supplies the name searched for here.
    CVarnoqObject* header = database.FindHeader(dialog.m_name);
    if (header) {
        FillSpcDataFromHeader(dialog, *header, precision);
    } else {
        // As Varnoq's own header dialog starts: with one subgroup of one (or a lookback of
        // 0) the charts would never have enough values.
        dialog.m_lookback = kNewHeaderLookback;
        dialog.m_subgroupSize = kNewHeaderSubgroupSize;
    }
    dialog.SetDatabase(&database, header ? header->m_name : std::string());
    if (dialog.DoModal() != IDOK)
        return false;
    if (header) {
        StoreSpcDataToHeader(dialog, *header);
        return true;
    }
    // Allocated after OK, so Cancel leaves nothing to free.
    auto* created = new CVarnoqObject;
    StoreSpcDataToHeader(dialog, *created);
    // Without the code and the feature id, RealTimeTagIcon would not find the new header.
    created->m_characteristic = static_cast<std::uint8_t>(request.code);
    created->m_featureId = request.featureId;
    database.AddHeader(created);
    return true;
}

unsigned RealTimeTagIcon(const CVarnoqDb& database, std::int32_t featureId, char code)
{
    return database.HasFeatureTag(featureId, code) ? kTagIconHeader : kTagIconNone;
}

void RegisterRealTimeTagIcons()
{
    // Both pictures are registered together, so testing one is enough.
    if (HasBitmapResource(kTagIconHeader))
        return;
    // A filled green disc for a tracked characteristic, a grey ring for an untracked one.
    RegisterBitmapResource(kTagIconHeader, 14, 14, [](CDC& dc) {
        CBrush fill(RGB(0, 150, 60));
        CPen edge(PS_SOLID, 1, RGB(0, 90, 30));
        CBrush* oldBrush = dc.SelectObject(&fill);
        CPen* oldPen = dc.SelectObject(&edge);
        dc.Ellipse(1, 1, 13, 13);
        // The old objects go back before the local brush and pen are destroyed, because a GDI
        // object must not be deleted while selected.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    });
    RegisterBitmapResource(kTagIconNone, 14, 14, [](CDC& dc) {
        CPen edge(PS_SOLID, 1, RGB(140, 140, 140));
        CBrush face;
        face.CreateSysColorBrush(COLOR_BTNFACE);
        CPen* oldPen = dc.SelectObject(&edge);
        CBrush* oldBrush = dc.SelectObject(&face);
        dc.Ellipse(2, 2, 12, 12);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    });
}
