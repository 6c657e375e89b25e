/*
 * Looks up Varnoq's texts by number in one fixed table. Some entries are patterns to be filled in
 * by the caller: 127 to 131 hold date and time fields, 184 and 188 a %s. 195 and 196 are the
 * default folders that varnoq_profile.cpp turns into local paths.
 */
#include "varnoq/varnoq_strings.h"

#include <map>

// Returns a copy, so the caller may change the text freely.
std::string VarnoqString(unsigned id)
{
    // Built at the first call and kept from then on. The map sorts by id, so the order of the
    // lines does not matter, but an id may appear just once: a second entry with the same number
    // would not be kept beside the first. In 188 the blank after \xA9 ends the escape; a hex digit
    // there would be read as part of it.
    static const std::map<unsigned, const char*> kTable = {
        {125, "Not Included"},
        {126, "Included"},
        {127, "%d/%m/%Y"},
        {128, "%m/%d/%Y"},
        {129, "%H:%M:%S"},
        {130, "%d/%m/%Y, %H:%M:%S"},
        {131, "%m/%d/%Y, %H:%M:%S"},
        {124, "Unable to open the specified file."},
        {167, "SPC Code List :"},
        {168, "Enter measured data :"},
        {169, "Your dates are incorrectly formatted ( mm / dd / yy ) or out of range."},
        {171, "Auto-Dir"},
        {172, "Upper Control Limit:"},
        {173, "Lower Control Limit:"},
        {174, "Use Manual Control Limits (Xbar)"},
        {178, "Edir the SPC Code Database."},
        {179, "SPCnote"},
        {180, ".SPN"},
        {181, "Are you sure you wish to lose all changes?\nPress < OK > to lose changes."},
        {182, "Do you wish to save the current, opened database?"},
        {184, "The entered Feature ID - %s is already in the database. Please  choose a unique name."},
        {185, "You have entered an incorrect subgroup size. By definition, a subgroup is greater than 2."},
        {186, "There must be a valid Nominal entered."},
        {187, "Unable to peform the Save-As."},
        {188, "Varnoq\xA9 SPC %s"},
        {194, "c:\\Program Files\\Ostrane Engineering\\Varnoq\\"},
        {195, "c:\\My Documents\\Varnoq\\SPC Database\\"},
        {196, "c:\\My Documents\\Varnoq\\ASCII Data\\"},
        {202, "Create, edit or delete entries to the\nCause and Effect database management."},
        {203, "Select, edit or delete a Cause and Effect code for this measurement."},
        {210, "This is not a properly formatted Vector Point data file."},
        {215, "Are you sure that all AutoLink paths should be removed?"},
        {216, "You have selected a path / filename that can not be Appended in Varnoq.\nPlease select a valid "
              "Varnoq (*.VNQ) file.\nPress <Yes> to try again or <No> to Cancel."},
        {223, "Do you want to delete this measurement data?"},
        {224, "You are setting the password for the first time.\nPlease write down for future use."},
        {225, "You must have at least 4 leters / numbers in the password."},
    };
    // find rather than operator[]: the table is const, and an unknown id must not add an entry.
    auto it = kTable.find(id);
    return it == kTable.end() ? std::string() : std::string(it->second);
}
