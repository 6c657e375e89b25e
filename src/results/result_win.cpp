#include "results/result_win.h"

#include <algorithm>

CResultWin::CResultWin() : m_builder(*this)
{
}

CResultWin::~CResultWin() = default;

int CResultWin::AddLine(const std::string& text, std::uint8_t suppress, int itemData)
{
    if (suppress != 0)
        return suppress;
    m_lines.push_back({text, itemData});
    const int index = GetCount() - 1;
    OnLineAdded(index);
    if (index > 10) {
        m_topIndex = index - 10;
        OnTopIndexChanged();
    }
    return index;
}

void CResultWin::RemoveAllLines()
{
    m_lines.clear();
    m_topIndex = 0;
    OnLinesRemoved();
}

std::string CResultWin::GetText(int index) const
{
    return index >= 0 && index < GetCount() ? m_lines[static_cast<size_t>(index)].text : std::string();
}

int CResultWin::GetItemData(int index) const
{
    return index >= 0 && index < GetCount() ? m_lines[static_cast<size_t>(index)].itemData : 0;
}

void CResultWin::SetTopIndex(int index)
{
    m_topIndex = std::clamp(index, 0, std::max(0, GetCount() - 1));
    OnTopIndexChanged();
}

void CResultWin::SetRedraw(bool on)
{
    m_redraw = on;
    OnRedrawChanged();
}

void CResultWin::AddOotFeature(int number)
{
    if (number > 0 && !IsOotFeature(number))
        m_ootFeatures.push_back(number);
}

bool CResultWin::IsOotFeature(int number) const
{
    return std::find(m_ootFeatures.begin(), m_ootFeatures.end(), number) != m_ootFeatures.end();
}

bool CResultWin::IsSelectedForPrint(std::uint32_t id) const
{
    return std::find(m_printSelected.begin(), m_printSelected.end(), id) != m_printSelected.end();
}
