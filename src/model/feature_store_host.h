// What the feature store asks of the window around it, apart from the store, so that the
// main frame can implement it without taking in the store's creators and fields.
#pragma once

/// What the store asks of the window around it.
class IFeatureStoreHost {
public:
    virtual ~IFeatureStoreHost() = default;
    /// The main menu back after a feature went in at the insertion point.
    virtual void RestoreMainMenu() = 0;
};
