// Real-time SPC tags: the statistics headers of a feature's characteristics in the part
// program's statistics database, created or edited through the characteristic dialog, and
// the two marks of the Feature Tags dialog's VQ column.
#pragma once
#include <cstdint>
#include <string>

class CVarnoqDb;
class CWnd;

/// Pictures of the VQ buttons: a header exists for the characteristic, or none does.
inline constexpr unsigned kTagIconHeader = 812;
inline constexpr unsigned kTagIconNone = 31251;

struct RealTimeTagRequest {
    int featureNumber = 0;
    std::int32_t featureId = -1; ///< ent_tp::GetId
    char code = 0;               ///< the row's real-time code
    double nominal = 0.0;        ///< the row's value
    std::string valueText;
};

/// Runs the characteristic dialog on the header named "<number> <label>": an existing
/// header is filled in and written back on OK; otherwise OK appends a new header carrying
/// the code and the feature id. Returns whether the operator pressed OK; Cancel changes
/// nothing. Values are shown with the precision.
bool EditRealTimeTag(CVarnoqDb& database, const RealTimeTagRequest& request, int precision, CWnd* parent);

/// The picture of a button: kTagIconHeader when the database tracks the code of the
/// feature, else kTagIconNone.
[[nodiscard]] unsigned RealTimeTagIcon(const CVarnoqDb& database, std::int32_t featureId, char code);

/// Registers the two pictures as bitmap resources (once; later calls do nothing).
void RegisterRealTimeTagIcons();
