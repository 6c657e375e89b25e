// Copying the tolerances of one feature to another.
#pragma once

class ent_tp;

/// Replaces the target's tolerance items by copies of the source's (a source without a
/// list leaves the target without one) and gives the target the source's tolerance
/// format (bits 7 to 10 of the format word). Nothing happens unless both are given.
void CopyTolerances(ent_tp* target, const ent_tp* source);
