// The "Data Characteristics" dialog of the statistics output (dialog 391). The window
// comes with the statistics issue; the feature copy uses its SPC tag copy now.
#pragma once

class ent_tp;

class spcdata {
public:
    /// The dialog object, not shown.
    spcdata() = default;
    virtual ~spcdata() = default;
    spcdata(const spcdata&) = delete;
    spcdata& operator=(const spcdata&) = delete;

    /// Replaces the target's SPC tags by copies of the source's (a source without a tag
    /// list leaves the target without one). Nothing happens unless both are given.
    void CopySpcTags(ent_tp* target, const ent_tp* source);
};
