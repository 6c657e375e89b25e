// Shared by the tests of this area: a results list with reset globals, features and
// tolerance items built by hand, and expected lines composed column by column.
#pragma once
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "model/tol_tp.h"
#include "platform/ob_list.h"
#include "results/result_dispatch.h"
#include "results/result_globals.h"
#include "results/result_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace resulttest {

/// A line of the list: its text and item data.
struct ListLine {
    std::string text;
    int itemData;
    bool operator==(const ListLine& other) const { return text == other.text && itemData == other.itemData; }
};

inline std::ostream& operator<<(std::ostream& os, const ListLine& line)
{
    return os << '[' << line.text << "] (" << line.itemData << ')';
}

/// Texts placed at their columns; the gaps are blanks. A text that would start inside the
/// one before it is a mistake in the test.
inline std::string Row(std::initializer_list<std::pair<int, std::string>> parts)
{
    std::string line;
    for (const auto& [column, text] : parts) {
        EXPECT_LE(line.size(), static_cast<size_t>(column)) << "overlapping expectation at column " << column;
        if (line.size() < static_cast<size_t>(column))
            line.append(static_cast<size_t>(column) - line.size(), ' ');
        line += text;
    }
    return line;
}

/// A feature of the kind with its number, plane code and location (inches, PCS 0).
inline std::unique_ptr<ent_tp> MakeFeature(std::int16_t kind, int number, char plane, double x = 0.0, double y = 0.0,
                                           double z = 0.0)
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = kind;
    f->m_creationCode = 'M';
    f->m_featureNumber = number;
    f->m_planeCode = plane;
    f->m_pcsNumber = 0;
    f->m_location[0] = x;
    f->m_location[1] = y;
    f->m_location[2] = z;
    return f;
}

/// Adds a tolerance item of the letter (nominal as stored, limits in inches or degrees).
inline void AddTolerance(ent_tp& f, char letter, double nominal, double plus, double minus, bool on = true)
{
    if (!f.m_tolList)
        f.m_tolList = new CObList;
    auto* item = new tol_tp;
    item->m_letter = letter;
    item->m_value = nominal;
    item->m_plus = plus;
    item->m_minus = minus;
    item->m_flag = on ? 1 : 0;
    f.m_tolList->AddTail(item);
}

inline CDataArray& Attributes(ent_tp& f)
{
    if (!f.m_attributes)
        f.m_attributes = new CDataArray;
    return *f.m_attributes;
}

class ResultsTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        ResetResultGlobals();
        g_globalData.Display().ChooseToleranceColumn(0);
        g_inchPrecision[0] = 4;
        g_metricPrecision[0] = 3;
        g_anglePrecision[0] = 2;
    }
    void TearDown() override
    {
        ResetProgramGlobals();
        ResetResultGlobals();
    }

    ResultLineBuilder& Builder() { return m_list.GetBuilder(); }

    /// The lines the record shows through the dispatch, in an emptied list.
    std::vector<ListLine> Show(ent_tp& f, const MainObject* program = nullptr, const std::string& path = {})
    {
        m_list.RemoveAllLines();
        Builder().ClearResultColumns();
        ShowFeatureLines(Builder(), f, program, path);
        return Lines();
    }

    std::vector<ListLine> Lines() const
    {
        std::vector<ListLine> lines;
        for (int i = 0; i < m_list.GetCount(); ++i)
            lines.push_back({m_list.GetText(i), m_list.GetItemData(i)});
        return lines;
    }

    CResultWin m_list;
};

} // namespace resulttest
