/*
 * Declares the real-number part of a slider widget, while the shared widgets come from
 * QorNumericSliderBase. Step count and bounds are the basic settings, and the resolution is always
 * derived from them. The protected overrides supply what depends on the number type, such as the
 * accepted node types and the text form of a value. The constructor is protected, so a concrete
 * widget derives from this class and chooses the orientation.
 */
#pragma once

#include "QorWidgets/classic/QorNumericSliderBase.h"

class QDoubleSpinBox;

// A slider of sliderSteps intervals coupled to a spin box, for one REAL32 or
// REAL64 node: position p stands for p * sliderResolution + minValue.
class QORWIDGETS_EXPORT QorFloatSliderBase : public QorNumericSliderBase
{
    Q_OBJECT
    Q_PROPERTY(int sliderSteps READ sliderSteps WRITE set_slider_steps RESET resetSliderSteps)
    Q_PROPERTY(int sliderValue READ sliderValue WRITE setSliderValue RESET resetSliderValue)
    Q_PROPERTY(double sliderResolution READ sliderResolution WRITE set_slider_resolution
                   RESET resetSliderResolution)
    Q_PROPERTY(double maxValue READ maxValue WRITE set_max_value RESET resetMaxValue)
    Q_PROPERTY(double minValue READ minValue WRITE set_min_value RESET resetMinValue)
    Q_PROPERTY(int decimalPlaces READ decimalPlaces WRITE setDecimalPlaces RESET resetDecimalPlaces)

public:
    void reset_qor_node_name() override;
    void resetDefaultValueString() override { setDefaultValueString(QStringLiteral("0")); }

    int sliderSteps() const { return m_steps; }
    // Fewer than one step counts as one.
    void set_slider_steps(int steps);
    void resetSliderSteps() { set_slider_steps(100); }
    // The value last set through setSliderValue; user movements and controller values do not
    // update it.
    int sliderValue() const { return m_sliderValue; }
    void setSliderValue(int value);
    void resetSliderValue() { setSliderValue(0); }
    // The effective resolution, which can differ from the one requested because the step count is
    // a whole number.
    double sliderResolution() const { return m_resolution; }
    // Snaps to a whole number of steps; a resolution that is not positive or
    // exceeds the range gives one step over the whole range.
    void set_slider_resolution(double resolution);
    // With the default range 0..100 this gives 100 steps, the same as resetSliderSteps.
    void resetSliderResolution() { set_slider_resolution(1.0); }
    // May exceed the configured maximum, since a node's range or a shown value can widen it.
    double maxValue() const { return m_max; }
    void set_max_value(double value);
    void resetMaxValue() { set_max_value(100.0); }
    double minValue() const { return m_min; }
    void set_min_value(double value);
    void resetMinValue() { set_min_value(0.0); }
    int decimalPlaces() const { return m_decimals; }
    void setDecimalPlaces(int decimals);
    void resetDecimalPlaces() { setDecimalPlaces(6); }

    // The spin box value, rounded to its decimals and therefore finer than the slider position.
    double get_value_float() const;
    QDoubleSpinBox* get_spin_box() const;
    // The slider position of a value (truncated toward zero).
    int positionOf(double value) const;

public slots:
    virtual void slider_released();
    virtual void slider_pressed();
    virtual void slider_value_changed(int value);
    // Treats the value as a user's entry: moves the slider silently, then runs set_button_clicked.
    virtual void spin_value_changed(double value);
    virtual void slider_actionTriggered_slot(int action);

protected:
    QorFloatSliderBase(QWidget* parent, Qt::Orientation orientation, const QString& sliderName);

    void set_slider_single_step(int step);
    void reset_slider_single_step() { set_slider_single_step(1); }
    void set_slider_page_step(int step);
    void reset_slider_page_step() { set_slider_page_step(10); }

    // Type 3 is REAL32 and type 4 is REAL64.
    bool isNodeType(int type) const override { return type == 3 || type == 4; }
    void reportWrongType(const QString& path) override;
    void applyNodeRange(bool ranged, float minimum, float maximum) override;
    void showValueText(const QString& text) override;
    QString cleanSpinText() const override;
    QString writtenText(const QString& cleanText) const override;
    void showDefaultValue() override;

private:
    // Recomputes the resolution and passes range and step to both children with signals blocked.
    void applyRange();
    // Shows a value in both children, widening the range if needed; showPosition updates the spin
    // box alone.
    void showValue(double value);
    void showPosition(int position);
    // Shared by release and keyboard actions; does nothing if the position is the one last
    // handled.
    void followPosition();

    QDoubleSpinBox* m_doubleSpin;
    int m_steps = 100;
    // Derived by applyRange as (m_max - m_min) / m_steps and not to be set on its own.
    double m_resolution = 1.0;
    int m_decimals = 6;
    double m_max = 100.0;
    double m_min = 0.0;
    int m_sliderValue = 0;
    int m_singleStep = 1;
    int m_pageStep = 10;
};
