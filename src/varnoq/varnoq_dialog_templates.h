// Varnoq numbers its dialogs apart from Kalvex, so its templates live in a set of their own
// and its dialogs look there; the shared controls' dialogs keep the shared set.
#pragma once

class CDialogTemplateSet;

/// Varnoq's own dialog templates.
[[nodiscard]] CDialogTemplateSet& VarnoqDialogTemplates();
