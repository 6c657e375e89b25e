// The datum bonus a coordinate system keeps when its origin is set on a toleranced circle:
// how far the circle's size has departed from its maximum material condition, which a
// position toleranced to that datum may add to its zone (ASME Y14.5 datum feature shift).
#pragma once

class ent_tp;
class view_tp;

/// For a circle whose plane has both in-plane axes among those being set (x, y, z) and
/// whose size lies within its R limits: entry's datum plane becomes the circle's plane code
/// and its datum bonus (inches) the departure from MMC: internal (ID) size - lower, external
/// (OD) upper - size, doubled for the radius forms IR and OR. Returns false and leaves the
/// entry unchanged otherwise (another kind, no size tolerance, a size outside its limits).
bool RecordDatumBonus(view_tp& entry, const ent_tp& circle, bool x, bool y, bool z);
