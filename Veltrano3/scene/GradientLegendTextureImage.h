#pragma once

#include <Qt3DRender/QPaintedTextureImage>

namespace TLV_Common {
class CPaletteData;
}

// The painted picture of a colour legend: a vertical palette bar from the
// maximum (top) to the minimum (bottom), its frame, a tick axis with ten
// divisions and labels at top, middle and bottom. Every length is a fraction
// of the reference length (the smaller side of the primary screen).
class CGradientLegendTextureImage : public Qt3DRender::QPaintedTextureImage
{
public:
    explicit CGradientLegendTextureImage(Qt3DCore::QNode* parent = nullptr);
    ~CGradientLegendTextureImage() override;

    // Resizes the image to the legend's size, or repaints it when the size
    // stays.
    void updateSize();

    void setPaletteName(const QString& name);
    void setMinimum(float minimum);
    void setMaximum(float maximum);
    void setDecimals(unsigned decimals);
    void setLegendPosition(unsigned position);
    int legendPosition() const { return m_legendPosition; }
    TLV_Common::CPaletteData* palette() const { return m_palette; }
    float minimum() const { return m_minimum; }
    float maximum() const { return m_maximum; }
    unsigned decimals() const { return m_decimals; }

    int referenceLength() const { return m_referenceLength; }
    // Tests stand in for a screen of another size; call updateSize after.
    void setReferenceLength(int length) { m_referenceLength = length; }

    // The size the legend needs at the current reference length.
    QSize legendSize() const;

    void paint(QPainter* painter) override;

private:
    void paintLegend(QPainter* painter);
    int scaled(float factor) const;

    int m_referenceLength = 1080;
    const float m_barWidthFactor = 0.03f;
    const float m_barHeightFactor = 0.08f;
    const float m_marginFactor = 0.015f;
    const float m_tickOffsetFactor = 0.008f;
    const float m_labelGapFactor = 0.004f;
    const float m_majorTickFactor = 0.008f;
    const float m_minorTickFactor = 0.00528f;
    int m_legendPosition = 2;
    TLV_Common::CPaletteData* m_palette = nullptr;
    float m_minimum = 0.0f;
    float m_maximum = 100.0f;
    unsigned m_decimals = 3;
    bool m_painting = false;
};
