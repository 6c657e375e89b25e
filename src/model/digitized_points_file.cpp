/*
 * Turns hits into lines of text in a coordinate system and saves them. The whole text is built
 * before the file is written, and file errors become a message and false.
 */
#include "model/digitized_points_file.h"

#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/number_text.h"
#include "platform/ob_list.h"

std::string DigitizedPointsText(const CObList* hits, short pcs)
{
    std::string text;
    // No list gives an empty text, so the writer then produces an empty file.
    if (!hits)
        return text;
    for (POSITION pos = hits->GetHeadPosition(); pos;) {
        // GetNext also advances pos, so skipping an element cannot stall the loop.
        const auto* hit = dynamic_cast<const hit_tp*>(hits->GetNext(pos));
        if (!hit)
            continue;
        double p[3];
        MachineToPcs(p, hit->m_position, pcs, true);
        // "%lf, %lf, %lf\n" in the C locale.
        text += FormatFixed(p[0], 6) + ", " + FormatFixed(p[1], 6) + ", " + FormatFixed(p[2], 6) + "\n";
    }
    return text;
}

bool WriteDigitizedPointsFile(const std::string& path, const CObList* hits, std::string& error)
{
    try {
        WriteFileAtomically(path, DigitizedPointsText(hits, Pcs().Current()));
    } catch (const CFileException& e) {
        error = e.what();
        return false;
    }
    error.clear();
    return true;
}
