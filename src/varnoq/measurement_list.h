// The measurements of a feature header in list order, walked once: looking one up by its
// position walks the list from its head, so loops over positions grow with the square of
// the count (minutes for 100,000 measurements).
#pragma once
#include <vector>

class CVarnoqData;
class CVarnoqObject;

/// Every measurement of the header, oldest first; empty when it has none.
[[nodiscard]] std::vector<const CVarnoqData*> MeasurementsOf(const CVarnoqObject& header);
