// The number pad (dialog 102): nine picture keys laid out like a numeric keypad, for one
// quick choice of a probing direction, a projection plane or a candidate. The operator
// clicks a picture or types its digit; the command goes on with the keypad code. One pad,
// `g_numberPad`, serves the whole program through the four static helpers.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/tool_tip_ctrl.h"
#include "platform/ui/gdi_objects.h"
#include "controls/number_pad_button.h"

#include <array>
#include <string>

class CNumberPad : public CDialog {
    DECLARE_DYNAMIC(CNumberPad)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 102;
    /// The modes: probing direction of lines and planes, of circles and everything else,
    /// projection plane, choice among candidates.
    static constexpr int kLineDirection = 132;
    static constexpr int kDirection = 213;
    static constexpr int kPlane = 133;
    static constexpr int kChoice = 134;
    /// The button ids of keys 1 to 9.
    static constexpr std::array<UINT, 9> kKeyIds = {1006, 1007, 1008, 1003, 1005, 1004, 1001, 1000, 1002};
    static constexpr UINT kFirstKeyId = 1000;  ///< the nine keys' ids run from here ...
    static constexpr UINT kLastKeyId = 1008;   ///< ... to here
    static constexpr UINT kLegend = 1009;      ///< the text above the keys

    CNumberPad();
    ~CNumberPad() override;

    /// The choice pad; -1 when the pad is already open or the operator cancelled, else 0
    /// with the choice in m_result.
    static int AskChoice(bool extraKeyAllowed);
    /// The direction pad (line pictures for commands 10052, 10053, 10056, 10057, circle
    /// pictures otherwise). With keyboard entry (option bit 17): m_result 'E' and -2 at once.
    /// -1 when already open or cancelled, -2 when a probe hit ended it, else 0.
    static int AskDirection(UINT commandId, bool extraKeyAllowed);
    /// The plane pad, as AskDirection.
    static int AskPlane(bool planeVariant);
    /// The plane pad asking the circle-size method ("Select Rad/Dia Method"): keys 2, 4, 6
    /// and 8 show ID, IR, OD and OR; as AskPlane(false) otherwise.
    static int AskSizeMode();
    /// A probe hit: ends a direction or plane pad with -2 (returns 0); leaves a choice pad
    /// open (returns -1); 0 when no pad is open.
    static int CancelPick();

    /// Loads the mode's pictures (another value only frees them); nothing when unchanged.
    void SetMode(int mode);
    /// Keys 5 (direction modes) and 9 (choice mode) answer only when allowed.
    void AllowExtraKey(bool allowed);
    /// The second plane picture set (plane mode only).
    void SetPlaneVariant(bool variant);
    [[nodiscard]] int GetMode() const { return m_mode; }

    /// The character key `key` (1-9) answers in a mode, or 0 when it does nothing.
    [[nodiscard]] static char AnswerOf(int mode, int key, bool extraKeyAllowed, bool planeVariant);
    /// The picture resource of a key in a mode.
    [[nodiscard]] static UINT PictureOf(int mode, int key, bool planeVariant);
    /// The size-method picture of a key of the plane pad (2 ID, 4 IR, 6 OD, 8 OR); 0 for others.
    [[nodiscard]] static UINT SizePictureOf(int key);
    /// The tool tip of a key in a mode: the direction, plane or method it answers; empty
    /// for a key that answers nothing there.
    [[nodiscard]] static std::string TipOf(int mode, int key, bool planeVariant, bool sizeLabels);
    /// The pad's caption in a mode: what it asks.
    [[nodiscard]] static std::string TitleOf(int mode, bool sizeLabels);
    /// The text above the keys: for each key that answers, in keypad order, its digit and
    /// its tip; the direction pads first say what the arrows show.
    [[nodiscard]] static std::string LegendOf(int mode, bool planeVariant, bool sizeLabels, bool extraKeyAllowed);

    BOOL OnInitDialog() override;
    /// Enter: the default beep; the pad stays open.
    void OnOK() override;
    void OnKey(UINT id);

    /// The keypad code of the chosen key; 0 while the pad is open.
    char m_result = 0;

private:
    int Ask();
    void LoadPictures();
    /// Gives each key its picture and press when it answers in the current mode, none otherwise.
    void ShowKeys();

    void SetTips();

    std::array<CNumberPadButton, 9> m_keys;
    CToolTipCtrl m_tips;
    bool m_sizeLabels = false;
    int m_mode = 0;
    std::array<CBitmap, 9> m_pictures;
    bool m_extraKey = false;
    bool m_planeVariant = false;
};

/// The program's one number pad, made at start with no parent window.
extern CNumberPad g_numberPad;

/// Registers the pad's pictures (done by the pad itself before it needs them).
void RegisterNumberPadBitmaps();
