// What the Feature Selection dialog and its commands ask of the program around them: the
// graphic window's selection and the commands the constructions run by; the selection
// array and the math functions' posted commands go through the program document. The shell implements it over the
// main frame; tests script one.
#pragma once
#include <cstdint>
#include <vector>

struct SelectionFilter;

class IFeatureSelectionHost {
public:
    virtual ~IFeatureSelectionHost() = default;

    /// Fills the filter's graphic part: whether the graphic window's selection holds a name,
    /// the feature ids it selects and the highlighted CAD pick ids.
    virtual void GetGraphicSelection(SelectionFilter& filter) = 0;
    /// Empties the graphic window's picks.
    virtual void ClearGraphicPicks() = 0;
    /// Carries out a construction command (10067-10075) now, as the menu does.
    virtual void RunCommand(unsigned command) = 0;
};
