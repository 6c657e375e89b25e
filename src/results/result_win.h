// The results list: the lines every feature of the program shows, each with its item
// data (feature number x 10000, a listing counter, or 0), the out-of-tolerance and
// print-selected sets, and the result-line builder that writes into it.
#pragma once
#include "results/result_line_builder.h"

#include <cstdint>
#include <string>
#include <vector>

class CResultWin {
public:
    CResultWin();
    virtual ~CResultWin();
    CResultWin(const CResultWin&) = delete;
    CResultWin& operator=(const CResultWin&) = delete;

    /// Adds text as the last line with itemData and returns its index; from the twelfth
    /// line on, the line ten above it becomes the top line, so the last eleven stay in
    /// view. With suppress non-zero nothing is added and suppress is returned.
    int AddLine(const std::string& text, std::uint8_t suppress, int itemData);
    /// Removes every line; the top line goes back to 0.
    void RemoveAllLines();
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_lines.size()); }
    /// Empty text and item data 0 outside 0..count-1.
    [[nodiscard]] std::string GetText(int index) const;
    [[nodiscard]] int GetItemData(int index) const;
    [[nodiscard]] int GetTopIndex() const { return m_topIndex; }
    /// Held within 0..count-1 (0 for an empty list).
    void SetTopIndex(int index);
    /// Redrawing off while a rebuild or a command changes many lines.
    void SetRedraw(bool on);
    [[nodiscard]] bool IsRedrawOn() const { return m_redraw; }

    /// Out-of-tolerance set: feature numbers above 0 that showed an out-of-tolerance line
    /// in out-of-tolerance mode; each once.
    void AddOotFeature(int number);
    [[nodiscard]] bool IsOotFeature(int number) const;
    void ClearOotFeatures() { m_ootFeatures.clear(); }
    [[nodiscard]] const std::vector<int>& GetOotFeatures() const { return m_ootFeatures; }

    /// Print-selected set: unique ids of the features picked for printing.
    void SetPrintSelection(const std::vector<std::uint32_t>& ids) { m_printSelected = ids; }
    [[nodiscard]] bool IsSelectedForPrint(std::uint32_t id) const;
    /// Set while one print of the picked features runs: the rebuild shows only them.
    bool m_printSelectedMode = false;

    /// The builder that composes each feature's block of lines for this list.
    [[nodiscard]] ResultLineBuilder& GetBuilder() { return m_builder; }
    /// The main frame's five zone counters (total, levels 1 to 3, out of tolerance) that
    /// the builder counts into; null gives it counters of its own.
    void SetZoneCounters(int* counters) { m_builder.SetZoneCounters(counters); }

protected:
    /// Hooks for the list's window: a line was added at the end, every line was removed,
    /// the top line or the redraw state changed.
    virtual void OnLineAdded(int /*index*/) {}
    virtual void OnLinesRemoved() {}
    virtual void OnTopIndexChanged() {}
    virtual void OnRedrawChanged() {}

private:
    struct Line {
        std::string text;
        int itemData;
    };
    std::vector<Line> m_lines;
    int m_topIndex = 0;
    bool m_redraw = true;
    std::vector<int> m_ootFeatures;
    std::vector<std::uint32_t> m_printSelected;
    ResultLineBuilder m_builder;
};
