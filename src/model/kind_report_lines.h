// The lines a feature takes in the printed and the concise report, one function per kind
// (or per family of kinds that print alike), for the kind descriptors.
#pragma once

class ent_tp;

/// Lines of the full report (title, one per row, the rule under them) when `printed`,
/// else lines of the concise report with the title. 0: the record prints nothing.
int PointReportLines(const ent_tp& f, bool printed);
int LineReportLines(const ent_tp& f, bool printed);
int CircleReportLines(const ent_tp& f, bool printed);
int PlaneReportLines(const ent_tp& f, bool printed);
int CylinderReportLines(const ent_tp& f, bool printed);
int ConeReportLines(const ent_tp& f, bool printed);
int SphereReportLines(const ent_tp& f, bool printed);
int AngleReportLines(const ent_tp& f, bool printed);
int DistanceReportLines(const ent_tp& f, bool printed);
int Intersect4ReportLines(const ent_tp& f, bool printed);
int ProgramStepReportLines(const ent_tp& f, bool printed);
/// Point clouds, profile print steps and stylus changes: a title and one line, nothing concise.
int TitleRowReportLines(const ent_tp& f, bool printed);
/// CAD transform steps: one line, shown even when hidden; nothing concise.
int OneLineReportLines(const ent_tp& f, bool printed);
/// Records the reports pass over.
int NoReportLines(const ent_tp& f, bool printed);
