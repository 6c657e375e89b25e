// Shared by the report's tests: a device that records each page's drawing, programs
// built by hand, and lookups in the recorded operations.
#pragma once
#include "model/main_object.h"
#include "platform/ob_list.h"
#include "platform/ui/recording_dc.h"
#include "results/report/report_device.h"
#include "results/report/report_renderer.h"
#include "results/result_test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace reporttest {

/// Records every emitted page; can be told to fail at a step.
class RecordingReportDevice : public IReportDevice {
public:
    CDC& GetDC() override { return m_dc; }
    bool StartDoc(const std::string& title) override
    {
        m_title = title;
        return !failStartDoc;
    }
    bool StartPage() override
    {
        if (failAtPage > 0 && static_cast<int>(pages.size()) + 1 == failAtPage)
            return false;
        m_dc.Clear();
        return true;
    }
    bool EndPage() override
    {
        pages.push_back(m_dc.Ops());
        return true;
    }
    bool EndDoc() override
    {
        ended = true;
        return !failEndDoc;
    }
    void AbortDoc() override { aborted = true; }
    [[nodiscard]] std::string GetError() const override { return failEndDoc ? "disk full" : std::string(); }

    /// Back to a fresh device.
    void Reset()
    {
        pages.clear();
        m_title.clear();
        failStartDoc = failEndDoc = ended = aborted = false;
        failAtPage = 0;
        m_dc.Clear();
    }

    std::vector<std::vector<DrawOp>> pages;
    std::string m_title;
    bool failStartDoc = false;
    bool failEndDoc = false;
    int failAtPage = 0;
    bool ended = false;
    bool aborted = false;

private:
    CRecordingDC m_dc{600};
};

/// A printer that keeps only the printed texts, in drawing order, in a list that outlives
/// it (the report commands delete their device when the job ends).
class TextRecordingDevice : public IReportDevice {
public:
    explicit TextRecordingDevice(std::vector<std::string>& texts) : m_texts(texts) {}
    CDC& GetDC() override { return m_dc; }
    bool StartDoc(const std::string&) override { return true; }
    bool StartPage() override
    {
        m_dc.Clear();
        return true;
    }
    bool EndPage() override
    {
        for (const DrawOp& op : m_dc.Ops())
            if (op.kind == DrawOp::Kind::Text)
                m_texts.push_back(op.text);
        return true;
    }
    bool EndDoc() override { return true; }
    void AbortDoc() override {}

private:
    std::vector<std::string>& m_texts;
    CRecordingDC m_dc{600};
};

/// A program that owns its features.
struct Program {
    MainObject object;
    ent_tp& Add(std::unique_ptr<ent_tp> f)
    {
        if (!object.m_featureList)
            object.m_featureList = new CObList;
        ent_tp& ref = *f;
        object.m_featureList->AddTail(f.release());
        return ref;
    }
};

/// The first text op equal to text, or null.
inline const DrawOp* FindText(const std::vector<DrawOp>& ops, const std::string& text)
{
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Text && op.text == text)
            return &op;
    return nullptr;
}

/// The first text op that starts with prefix, or null.
inline const DrawOp* FindTextStarting(const std::vector<DrawOp>& ops, const std::string& prefix)
{
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Text && op.text.rfind(prefix, 0) == 0)
            return &op;
    return nullptr;
}

inline ReportSettings NoGraph()
{
    ReportSettings s;
    s.deviationGraph = false;
    return s;
}

} // namespace reporttest
