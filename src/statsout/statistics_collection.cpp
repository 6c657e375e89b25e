/*
 * Keeps the collection switch and works on the tag headers of statistics databases.
 * StatisticsOutput asks for the switch after a run; when it is off, the count of the program's
 * tags decides whether the operator sees the text. Copying tags loads both databases, adds headers
 * in memory and saves the target last.
 */
#include "statsout/statistics_collection.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/ob_list.h"
#include "platform/typed_profile.h"
#include "statsout/varnoq_db.h"
#include "statsout/varnoq_object.h"

#include <filesystem>
#include <system_error>

bool IsStatisticsCollectionOn()
{
    return g_optionFlags.IsBitSet(optionbit::kStatistics);
}

bool SetStatisticsCollection(bool on)
{
    g_globalData.Options().SetStatistics(on);
    // The option is set first because the whole flag word is stored, and it has to carry the new
    // state by then.
    return WriteProfileDouble("SYSTEM SETTINGS", "cflags", static_cast<double>(g_optionFlags.GetWord()), 1);
}

std::string StatisticsCollectionOffText()
{
    return "Statistics collection is switched off: runs do not add the values of VQ (Varnoq) tags to the "
           "statistics database, so Varnoq has nothing to chart.\n"
           "Switch it on under System > System Options, page \"SPC Formats\": \"Collect statistics for Varnoq "
           "after each run\".";
}

int CountProgramTags(const std::string& databasePath, const CObList* features)
{
    if (databasePath.empty() || !features)
        return 0;
    CVarnoqDb database;
    if (!database.Load(databasePath).ok())
        return 0;
    int count = 0;
    const CObList* headers = database.GetHeaders();
    for (POSITION h = headers ? headers->GetHeadPosition() : nullptr; h;) {
        const auto* header = static_cast<const CVarnoqObject*>(headers->GetNext(h));
        for (POSITION f = features->GetHeadPosition(); f;) {
            const auto* feature = static_cast<const ent_tp*>(features->GetNext(f));
            if (static_cast<std::int32_t>(feature->GetId()) == header->m_featureId) {
                ++count;
                // One match is enough, so a header counts once; two headers that track the same
                // feature count as two.
                break;
            }
        }
    }
    return count;
}

TagCopyResult CopyStatisticsTags(const std::string& from, const std::string& to)
{
    TagCopyResult result;
    if (from.empty() || to.empty() || from == to)
        return result;
    CVarnoqDb source;
    if (const VarnoqResult loaded = source.Load(from); !loaded.ok()) {
        result.error = loaded.error;
        return result;
    }
    CVarnoqDb target;
    if (const VarnoqResult loaded = target.Load(to); !loaded.ok()) {
        result.error = loaded.error;
        return result;
    }
    const CObList* headers = source.GetHeaders();
    for (POSITION h = headers ? headers->GetHeadPosition() : nullptr; h;) {
        const auto* header = static_cast<const CVarnoqObject*>(headers->GetNext(h));
        if (target.HasFeature(header->GetName()))
            continue;
        auto* copy = new CVarnoqObject;
        copy->Copy(*header);
        target.AddHeader(copy);
        ++result.copied;
    }
    // Leaving here keeps an unchanged target from being rewritten and its folder from being made
    // for nothing.
    if (result.copied == 0)
        return result;
    std::error_code ignored;
    // A folder that cannot be made is not reported here, since the save below then fails and
    // supplies the error.
    std::filesystem::create_directories(std::filesystem::path(to).parent_path(), ignored);
    if (const VarnoqResult saved = target.Save(to); !saved.ok()) {
        result.error = saved.error;
        // The copies existed only in memory, so a failed save means that none arrived.
        result.copied = 0;
    }
    return result;
}
