// Menu 101 of the main frame and its context menus. Texts are Windows-1252 ("\xA9" is the
// copyright sign); an ampersand marks the mnemonic and a doubled one stands for itself.
// Items whose commands nobody handles stay in the menu and show greyed.
#include "shell/mainframe_resources.h"

#include "platform/ui/menu.h"

namespace {

using menu::Command;
using menu::Item;
using menu::Popup;
using menu::Separator;

std::vector<Item> MainMenu()
{
    return {
        Popup("&File", {Command(57600, "&New"), Command(57601, "&Open"), Command(57603, "&Save"),
                        Command(57604, "Save &As..."), Command(10013, "R&un"),
                        Popup("&Recover", {Command(10014, "&Part"), Command(1483, "&Ref Sphere")}), Separator(),
                        Popup("&Import", {Command(10002, "&Ascii"), Command(10005, "Iges")}),
                        Popup("&Export", {Command(998, "Export"), Command(40041, "DXF Data Points"),
                                          Command(840, "Export ASCII SPC Data"),
                                          Command(987, "Export Fitted Data Clouds")}),
                        Separator(), Command(40042, "P&age Setup..."), Command(57607, "&Print..."),
                        Command(57609, "Print Pre&view"), Popup("Custom Reports", {Command(606, "Concise Format")}), Separator(),
                        Command(57616, "Recent Files", MF_GRAYED), Separator(), Command(57665, "E&xit")}),
        Popup("&Qualify", {Command(10028, "&Stylus Manager"), Separator(), Command(305, "Stylus Db &Manager"),
                           Command(546, "Set &Exposure"), Separator(), Command(40192, "&ReQualify"),
                           Popup("ReQual &Options", {Command(764, "&Position Tolerance Zone"),
                                                     Command(765, "&Diameter Tolerance Zone")}),
                           Separator(), Command(812, "&Auto Qualification Setup")}),
        Popup("&PCS", {Command(505, "Quick PCS"), Separator(), Command(10041, "Orie&nt"), Separator(),
                       Command(10042, "&Align"), Command(40212, "O&ffset Align"), Command(10046, "&Pivot Align"),
                       Separator(), Command(10043, "&Origin"), Separator(), Command(10049, "&ICS->PCS"),
                       Command(10044, "&Rotate"), Command(10045, "&Translate"), Separator(),
                       Command(10047, "PCS &Manager"), Command(197, "&FCS Manager"), Separator(),
                       Popup("CadAlign Alignment Tools",
                             {Command(920, "Orient"), Command(921, "Align"), Command(922, "Origin")}),
                       Command(40278, "PCS Layers")}),
        Popup("M&easure", {Command(10050, "&Point"), Command(40227, "&Vector Point"), Command(10052, "&Line"),
                           Command(10054, "&Circle"), Separator(), Command(10056, "P&lane"),
                           Command(10058, "&Sphere"), Command(10060, "C&ylinder"), Command(10062, "C&one"),
                           Separator(), Command(342, "&4 Point Intersect"), Command(436, "Slot / &Web"),
                           Command(441, "O&val Slot"), Separator(), Command(149, "&Digitized Surface Points"),
                           Command(710, "Cindral"), Command(193, "Selvane"), Separator(),
                           Command(567, "Select Scanning Method"), Command(568, "Perform Selected Scan"),
                           Separator(), Command(10108, "&Text"), Command(10208, "&User Prompt"),
                           Command(1625, "&Manual Step Entry"), Separator(), Command(40230, "Auto D&irection"),
                           Command(547, "Zero Scanner")}),
        Popup("Const&ruct",
              {Command(10073, "&Line"), Command(10074, "&Circle"), Command(10075, "P&lane"),
               Command(380, "C&ylinder"), Command(379, "C&one"), Command(378, "&Sphere"), Separator(),
               Command(40276, "Construct an Offset Plane"), Separator(), Command(10067, "&Bisector"),
               Command(10068, "&Distance"), Command(10069, "&Extended Distances"), Command(10070, "&Intersect"),
               Command(10071, "&Angle"), Separator(), Command(10080, "R&ecall Feat"),
               Command(40002, "Recall &PCS Base Components"), Separator(),
               Popup("Mirror Cad", {Command(1926, "About the XY Plane"), Command(1924, "About the YZ Plane"),
                                    Command(1925, "About the ZX Plane")}),
               Popup("Rotate", {Command(1927, "180 deg About the X Axis"), Command(1928, "180 deg About the Y Axis"),
                                Command(1929, "180 deg About the Z Axis"), Separator(),
                                Command(1930, "Rotate +90 degree in the XY Plane"),
                                Command(1931, "Rotate -90 degree in the XY Plane"),
                                Command(1932, "Rotate +90 degree in the ZX Plane"),
                                Command(1933, "Rotate -90 degree in the ZX Plane"),
                                Command(1935, "Rotate +90 degree in the YZ Plane"),
                                Command(1934, "Rotate -90 degree in the YZ Plane")}),
               Command(936, "Revert to CAD Original")}),
        Popup("&Tolerances", {Command(10081, "&Tolerance"),
                              Popup("Tolerance &Format", {Command(10084, "&Bilateral"), Command(10085, "RF&S"),
                                                          Command(10086, "&MMC"), Command(10087, "&LMC")}),
                              Command(10630, "&Vordel Form Tolerance"), Command(40190, "&Out-of-Tol Notification"),
                              Separator(), Command(984, "Profile Tolerance (All Polylines)")}),
        Popup("&Analysis", {Command(40057, "&Circular Profile"), Command(452, "&Feature Profiler"), Separator(),
                            Command(40181, "Cone &Offset"), Command(40182, "Cone &Diameter"), Separator(),
                            Command(1186, "Varnoq Real Time SPC"), Separator(), Command(829, "Setup Gage R&&R"),
                            Command(841, "View Gage R&&R"), Separator(), Command(842, "Calculator"), Separator(),
                            Command(967, "Display only OOT Whiskers")}),
        Popup("M&odify", {Command(10118, "(Un)Delete &#"), Command(846, "Delete all records after..."),
                          Command(10119, "&Insert"), Command(10207, "&Move #"), Command(40223, "Jump to Feature No."),
                          Command(40019, "Edit Motion &Points..."), Separator(), Command(10121, "&Undo")}),
        Popup("Report Controls", {Command(586, "Apply Filters"), Separator(), Command(10012, "Report &Header"),
                                  Command(1936, "Report &Control Center"), Command(642, "Concise Report"),
                                  Separator(), Command(620, "&Ambrit")}),
        Popup("&System",
              {Popup("&View", {Command(10125, "&Top    XY"), Command(10126, "&Front  ZX"), Command(10127, "&Side   YZ"),
                               Command(10128, "&Isometric"), Command(10130, "&MCS  #0"), Command(202, "Custom View"),
                               Command(1000, "Graphic &Layers")}),
               Popup("&Zoom", {Command(10136, "&Zoom"), Command(10137, "&UnZoom"), Command(10138, "&Pan"),
                               Command(10139, "&Fit")}),
               Command(10141, "On-Screen &DRO", MF_CHECKED), Command(40239, "Tool Bar Status"), Separator(),
               Popup("&Results", {Command(40222, "&Results Only"), Command(230, "&Both")}),
               Command(10154, "Take CMM &Off-line"), Command(10176, "&Hits"),
               Popup("R&endering", {Command(40003, "&Wireframe"), Command(40004, "&Solid"),
                                    Command(40005, "&Translucent"), Separator(), Command(937, "Set Cross Hatch"),
                                    Command(944, "Graphic Resolution"), Command(945, "Set Solid Colors"), Separator(),
                                    Command(946, "Reset to Last View"), Command(979, "Hide Cad Model")}),
               Command(10153, "&Beep"), Separator(), Command(186, "&DCC Settings"), Command(903, "Single Step"),
               Popup("Brakes", {Command(854, "X Brake"), Command(855, "Y Brakes"), Command(856, "Z Brakes"),
                                Command(909, "Engage All Brakes"), Command(910, "Disengage All Brakes")}),
               Command(10179, "S&ystem Options"), Separator(), Command(40023, "&Interface Configuration..."),
               Command(40236, "&About Interface Controller"), Command(326, "&Gaussmeter Interface"), Separator(),
               Command(5246, "&Home the System"), Command(5097, "Auto IP Generation"), Separator()}),
        Popup("Haxter\xA9",
              {Command(40049, "&Libraries..."), Separator(), Command(40040, "Apply Report &Offset"),
               Command(40052, "&Feature Tag"), Command(1006, "Feature Tag Defaults"), Separator(),
               Command(40039, "&System Administration"), Separator(),
               Popup("&Production Controls",
                     {Command(40043, "Digital I/O Out"), Command(40044, "Digital I/O In"), Separator(),
                      Command(40193, "Robot Staging Position"), Command(1937, "Robot Stage (Start of Insp)"),
                      Command(40187, "Robot Stage ( End of Insp )")}),
               Separator()}),
        Popup("&Help", {Command(57667, "&Contents"), Command(57666, "&Index"), Command(57668, "&Using Help"),
                        Command(57664, "&About")}),
    };
}

std::vector<Item> ToolBarToggles()
{
    return {Command(310, "Feature Measurement"), Command(316, "Editing Tools"), Command(312, "Construction"),
            Command(308, "PCS Controls"), Command(879, "Graphic Tools"), Command(314, "Part Program Run")};
}

// The large read-out's menu: tool bars, precisions, zeroing, and the coordinate choice last.
std::vector<Item> FullDroMenu(UINT coordinateCommand, const char* coordinateText)
{
    std::vector<Item> items = ToolBarToggles();
    items.push_back(Separator());
    items.push_back(Popup("Digital Readout Precision", {Command(40215, "2"), Command(40216, "3"),
                                                        Command(40217, "4"), Command(40218, "5")}));
    items.push_back(Popup("Angle Precision", {Command(382, "2"), Command(383, "3"), Command(384, "4")}));
    items.push_back(Separator());
    for (const Item& zero : {Command(5219, "Zero X"), Command(5220, "Zero Y"), Command(5658, "Zero Z"),
                             Command(27, "Zero A")})
        items.push_back(zero);
    items.push_back(Separator());
    items.push_back(Command(coordinateCommand, coordinateText));
    return {Popup("Large DRO", std::move(items))};
}

} // namespace

void RegisterMainFrameResources()
{
    static const bool registered = [] {
        const CMenuRegistration mainMenu(FrameResource::kMainMenu, MainMenu);
        const CMenuRegistration toolBars(FrameResource::kToolBarMenu,
                                         [] { return std::vector<Item>{Popup("Tool Bar Status", ToolBarToggles())}; });
        const CMenuRegistration mcs(FrameResource::kFullDroMcsMenu, [] { return FullDroMenu(40234, "Always use MCS"); });
        const CMenuRegistration pcs(FrameResource::kFullDroPcsMenu, [] { return FullDroMenu(40235, "Use PCS"); });
        for (UINT id : {FrameResource::kNormalKeys, FrameResource::kReducedKeys, FrameResource::kOfflineKeys})
            const CAcceleratorRegistration keys(id, MainFrameAccelerators(id));
        return true;
    }();
    (void)registered;
}
