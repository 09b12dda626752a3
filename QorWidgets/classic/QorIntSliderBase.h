/*
 * Couples a slider and a spin box over one 32-bit range, so that a slider position needs no
 * scaling to become a node value. The range properties, the node's limits and the values shown all
 * work on the same m_min and m_max, which means a connection can change what maxValue() and
 * minValue() report. The public slots take the operator's changes from the two controls, while the
 * protected overrides supply the integer part of the base's work.
 */
#pragma once

#include "QorWidgets/classic/QorNumericSliderBase.h"

class QSpinBox;

// A slider coupled to a spin box for one INT32 or INT64 node; the slider
// position is the value. An INT64 value beyond the 32-bit range is shown as
// text, read-only, and never written.
class QORWIDGETS_EXPORT QorIntSliderBase : public QorNumericSliderBase
{
    Q_OBJECT
    Q_PROPERTY(int maxValue READ maxValue WRITE set_max_value RESET resetMaxValue)
    Q_PROPERTY(int minValue READ minValue WRITE set_min_value RESET resetMinValue)
    Q_PROPERTY(int sliderSingleStep READ sliderSingleStep WRITE setSliderSingleStep RESET resetSliderSingleStep)
    Q_PROPERTY(int sliderPageStep READ sliderPageStep WRITE setSliderPageStep RESET resetSliderPageStep)
    Q_PROPERTY(int sliderValue READ sliderValue WRITE setSliderValue RESET resetSliderValue)

public:
    void reset_qor_node_name() override;
    void resetDefaultValueString() override { setDefaultValueString(QStringLiteral("---")); }

    int maxValue() const { return m_max; }
    void set_max_value(int value);
    void resetMaxValue() { set_max_value(100); }
    int minValue() const { return m_min; }
    void set_min_value(int value);
    void resetMinValue() { set_min_value(0); }
    int sliderSingleStep() const { return m_singleStep; }
    void setSliderSingleStep(int step);
    void resetSliderSingleStep() { setSliderSingleStep(1); }
    int sliderPageStep() const { return m_pageStep; }
    void setSliderPageStep(int step);
    void resetSliderPageStep() { setSliderPageStep(10); }
    // Returns the number last given to setSliderValue(), not the current position: operator moves
    // and node values leave it unchanged. Use get_value_int() for the number in the spin box.
    int sliderValue() const { return m_sliderValue; }
    void setSliderValue(int value);
    void resetSliderValue() { setSliderValue(0); }

    // While a foreign value is shown this still returns the spin box's earlier number, because the
    // foreign one exists as text alone.
    int get_value_int() const;
    QSpinBox* get_spin_box() const;

public slots:
    virtual void slider_released();
    virtual void slider_value_changed(int value);
    virtual void spin_value_changed(int value);
    virtual void slider_actionTriggered_slot(int action);

protected:
    // Protected, so the class serves as a base; the derived sliders choose orientation and slider
    // name.
    QorIntSliderBase(QWidget* parent, Qt::Orientation orientation, const QString& sliderName);

    bool isNodeType(int type) const override { return type == 1 || type == 2; }
    void reportWrongType(const QString& path) override;
    void relabelOnConnection() override;
    bool labelStaysOnReadFailure() const override { return false; }
    void applyNodeRange(bool ranged, float minimum, float maximum) override;
    void showValueText(const QString& text) override;
    QString cleanSpinText() const override;
    bool holdsForeignValue() const override { return m_foreign; }
    void showDefaultValue() override;

private:
    void applyRange();
    void showPosition(int position);

    // The same object as the base's m_spin, kept under its integer type.
    QSpinBox* m_intSpin;
    int m_max = 100;
    int m_min = 0;
    int m_singleStep = 1;
    int m_pageStep = 10;
    int m_sliderValue = 0;
    // Updated by showValueText() for each text and reported to the base through
    // holdsForeignValue().
    bool m_foreign = false; // showing a value beyond 32 bits
};
