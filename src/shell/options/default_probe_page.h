// "Probes / Sensors": the probe head (or sensor) and the probe on it, the stylus-change
// rack, the reference sphere diameter, and the ways to the rack set-up and the head
// control's own settings. The choice also sets the head's angle defaults and option bits.
#pragma once
#include "platform/ui/combo_box.h"
#include "shell/options/options_page.h"

#include <string>

class DefaultProbePage : public OptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 4029;
    explicit DefaultProbePage(OptionsContext& context) : OptionsPage(IDD, context) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    /// Adds the text with the code as item data.
    static void AddHead(CComboBox& combo, const std::string& text, int code);
    /// The position of the entry with the code; -1 when none.
    static int FindItemByData(const CComboBox& combo, int code);
    /// The probes the head takes, with the thread-extension note flags.
    void FillOptions(int headCode);
    void ShowRackControls(int probeCode);
    void OnOptionChanged();
    void OnHeadChanged();
    /// The chosen head and probe (-1 for none) into the profile and the globals.
    void StoreSelection();
    void StoreProbeModel(int head, int probe);
    void OnRackSetup();
    void OnHeadSetup();
    void OnEnableRack();
    void OnSphereChanged() { MarkModified(); }

    int m_noteFlags[10] = {};
    int m_rackEnabled = 0;
    std::string m_note;
    std::string m_refSphere; ///< display units

private:
    [[nodiscard]] int SelectedCode(const CComboBox& combo) const;
    bool m_leaving = false;
    CComboBox m_heads;
    CComboBox m_probes;
};
