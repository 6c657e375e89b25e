// What the results list asks of the main frame around it beyond the program document: the
// graphic window's pick set, the feature profiler, the circle path editor and the fit from a
// feature's hits. The frame installs its own; tests script one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ent_tp;

class IResultListHost {
public:
    virtual ~IResultListHost() = default;
    /// The graphic window's pick set in pick order: unique id x 10000 plus a sub-element.
    [[nodiscard]] virtual std::vector<std::uint32_t> GetPickNames() = 0;
    /// 452 and 494: the feature profile viewer on a feature or a print-profile step;
    /// 40057: the circular profile of a circle.
    virtual void OpenProfile(ent_tp& record, unsigned command)
    {
        (void)record;
        (void)command;
    }
    /// 443: the circle path editor loaded from a measured circle; true when the operator
    /// took the new path (OK).
    virtual bool EditCirclePath(ent_tp& circle)
    {
        (void)circle;
        return false;
    }
    /// The comment dialog titled with the string-table text, holding text; true with the
    /// operator's text in it unless cancelled.
    virtual bool EditComment(std::string& text, unsigned titleId)
    {
        (void)text;
        (void)titleId;
        return false;
    }
    /// Fits a new feature through the feature's hits: each hit goes to the hit list again,
    /// the measure command (10052 line, 10054 circle, 10058 sphere, 10060 cylinder, 10062
    /// cone) becomes the current one and its fit stores the feature. Nothing without a fit.
    virtual void FitFeatureFromHits(const ent_tp& feature, unsigned measureCommand)
    {
        (void)feature;
        (void)measureCommand;
    }
};
