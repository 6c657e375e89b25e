// The Extended Distances dialog: the distance between chosen points of two circles'
// outlines (near or far edge along an axis or the line of centres, the points at 90
// degrees, the centres, their midpoint), picked on a picture of both circles. The node and
// result computations also run without a window when a program run rebuilds the distance.
#pragma once
#include "model/vec3.h"
#include "platform/ui/dialog.h"

#include <array>
#include <string>

class ent_tp;

/// One pickable node: picture position (picture units, y up), model point (current PCS,
/// inches), and the drawn radius of a centre node.
struct DistanceNode {
    double pictureX = 0.0;
    double pictureY = 0.0;
    Vec3 model;
    double pictureRadius = 0.0;
};

class CExtendedDistances : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 826;
    static constexpr UINT kPicture = 5108;
    static constexpr int kPictureWidth = 459;
    static constexpr int kPictureHeight = 442;
    static constexpr int kNodeCount = 22;

    explicit CExtendedDistances(CWnd* parent = nullptr);

    /// The two circles (kind 4) and the display factor (25.4 or 1.0) of the first.
    void SetFeatures(const ent_tp* first, const ent_tp* second, double unitFactor);
    /// Both circles' nodes 1..22 (1..11 aligned with the PCS, 12..22 with the line of
    /// centres); false when a circle is missing.
    bool ComputeNodes();
    /// Result vector (anchor minus terminus, inches) and the result texts in the chosen
    /// format; false (texts empty) until two nodes are chosen.
    bool ComputeResult();
    [[nodiscard]] const DistanceNode& Node(int number) const { return m_nodes[static_cast<std::size_t>(number)]; }
    /// The node at a picture position (picture units) within 10 units, in the current
    /// alignment's range; -1 for none.
    [[nodiscard]] int NodeAt(int x, int y) const;
    /// The radius a node distance uses: the stored radius, whatever the size code says.
    [[nodiscard]] static double NodeRadius(const ent_tp& circle);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    /// Closes only with two different nodes chosen.
    void OnOK() override;
    void OnPaint();
    void OnAlignmentChoice();
    void OnFormatChoice();
    /// The picture through the device context (0.01-inch units, y up, origin bottom-left).
    void DrawPicture(CDC& dc);

    Vec3 m_result;             ///< anchor minus terminus, current PCS, inches
    double m_unitFactor = 1.0;
    int m_hover = -1;
    int m_terminus = -1;
    int m_anchor = -1;
    int m_alignment = 0;       ///< 0 PCS, 1 with the features
    int m_format = 0;          ///< 0 Cartesian, 1 polar
    std::string m_resultTexts[3];
    std::string m_resultLabels[3];
    std::string m_hoverTexts[4];
    std::string m_prompt;

private:
    /// Mouse position in the picture (pixels from its top-left) to picture units.
    static void PixelsToPicture(int px, int py, int& x, int& y);
    void MouseAt(UINT message, int px, int py);

    const ent_tp* m_first = nullptr;
    const ent_tp* m_second = nullptr;
    std::array<DistanceNode, kNodeCount + 1> m_nodes{};
    bool m_nodesValid = false;
};
