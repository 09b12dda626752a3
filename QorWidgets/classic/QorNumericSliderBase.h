#pragma once

#include "QorWidgets/consumers/NodeConsumerBase.h"

#include <QAbstractSpinBox>
#include <QSlider>

class QLabel;
class QGridLayout;
class QVBoxLayout;
class QHBoxLayout;

// What the float and integer sliders share: a label, a spin box and a slider
// that show one numeric node, follow the controller without writing back and
// write what the operator sets as text.
class QORWIDGETS_EXPORT QorNumericSliderBase : public QorNodeConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(HorzTicksAlign sliderTicksPosition READ ticksPosition WRITE setTicksPosition
                   RESET resetTicksPosition)
    Q_PROPERTY(HorzAlign horizontalAlignment READ hAlign WRITE setHalign RESET resetHalign)
    Q_PROPERTY(VertAlign verticalAlignment READ vAlign WRITE setValign RESET resetValign)
    Q_PROPERTY(HorzAlign labelHorizontalAlignment READ labelHalign WRITE setLabelHalign RESET resetLabelHalign)
    Q_PROPERTY(VertAlign labelVerticalAlignment READ labelValign WRITE setLabelValign RESET resetLabelValign)
    Q_PROPERTY(ButtonSymbols spinButtonSymbols READ buttonSymbols WRITE setButtonSymbols RESET resetButtonSymbols)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval RESET resetTickInterval)
    Q_PROPERTY(QString defaultValueString READ defaultValueString WRITE setDefaultValueString
                   RESET resetDefaultValueString)
    Q_PROPERTY(bool valueFrame READ valueFrame WRITE setValueFrame RESET resetValueFrame)
    Q_PROPERTY(bool labelVisible READ labelVisible WRITE setLabelVisible RESET resetLabelVisible)
    Q_PROPERTY(bool valueVisible READ valueVisible WRITE setValueVisible RESET resetValueVisible)
    Q_PROPERTY(bool unitVisible READ unitVisible WRITE setUnitVisible RESET resetUnitVisible)
    Q_PROPERTY(bool sliderVisible READ sliderVisible WRITE setSliderVisible RESET resetSliderVisible)
    Q_PROPERTY(bool sliderTracking READ sliderTracking WRITE setSliderTracking RESET resetSliderTracking)

public:
    enum HorzAlign { AlignLeft = Qt::AlignLeft, AlignRight = Qt::AlignRight, AlignHCenter = Qt::AlignHCenter,
                     AlignJustify = Qt::AlignJustify };
    Q_ENUM(HorzAlign)
    enum VertAlign { AlignTop = Qt::AlignTop, AlignBottom = Qt::AlignBottom, AlignVCenter = Qt::AlignVCenter };
    Q_ENUM(VertAlign)
    enum ButtonSymbols { UpDownArrows = QAbstractSpinBox::UpDownArrows, PlusMinus = QAbstractSpinBox::PlusMinus,
                         NoButtons = QAbstractSpinBox::NoButtons };
    Q_ENUM(ButtonSymbols)
    enum HorzTicksAlign { NoTicks = QSlider::NoTicks, TicksAbove = QSlider::TicksAbove,
                          TicksBelow = QSlider::TicksBelow, TicksBothSides = QSlider::TicksBothSides };
    Q_ENUM(HorzTicksAlign)
    // The keys of the vertical sliders' tick positions.
    enum class VertTicksAlign { NoTicks = QSlider::NoTicks, TicksLeft = QSlider::TicksLeft,
                                TicksRight = QSlider::TicksRight, TicksBothSides = QSlider::TicksBothSides };
    Q_ENUM(VertTicksAlign)

    void set_qor_node_label(QString label) override;
    void set_qor_node_unit(QString unit) override;
    void set_qor_tooltip(QString tooltip) override;

    HorzTicksAlign ticksPosition() const { return m_ticks; }
    void setTicksPosition(HorzTicksAlign position);
    void resetTicksPosition() { setTicksPosition(TicksAbove); }
    VertTicksAlign verticalTicksPosition() const { return VertTicksAlign(m_ticks); }
    void setVerticalTicksPosition(VertTicksAlign position) { setTicksPosition(HorzTicksAlign(position)); }
    HorzAlign hAlign() const { return m_hAlign; }
    void setHalign(HorzAlign align);
    void resetHalign() { setHalign(AlignHCenter); }
    VertAlign vAlign() const { return m_vAlign; }
    void setValign(VertAlign align);
    void resetValign() { setValign(AlignVCenter); }
    HorzAlign labelHalign() const { return m_labelHAlign; }
    void setLabelHalign(HorzAlign align);
    void resetLabelHalign() { setLabelHalign(AlignHCenter); }
    VertAlign labelValign() const { return m_labelVAlign; }
    void setLabelValign(VertAlign align);
    void resetLabelValign() { setLabelValign(AlignVCenter); }
    ButtonSymbols buttonSymbols() const { return m_symbols; }
    void setButtonSymbols(ButtonSymbols symbols);
    void resetButtonSymbols() { setButtonSymbols(UpDownArrows); }
    int tickInterval() const;
    void setTickInterval(int interval);
    void resetTickInterval() { setTickInterval(0); }
    QString defaultValueString() const { return m_defaultValue; }
    void setDefaultValueString(QString text);
    virtual void resetDefaultValueString() = 0;
    bool valueFrame() const { return m_frame; }
    void setValueFrame(bool frame);
    void resetValueFrame() { setValueFrame(true); }
    bool labelVisible() const { return m_labelVisible; }
    void setLabelVisible(bool visible);
    void resetLabelVisible() { setLabelVisible(true); }
    bool valueVisible() const { return m_valueVisible; }
    void setValueVisible(bool visible);
    void resetValueVisible() { setValueVisible(true); }
    bool unitVisible() const { return m_unitVisible; }
    void setUnitVisible(bool visible);
    void resetUnitVisible() { setUnitVisible(true); }
    bool sliderVisible() const { return m_sliderVisible; }
    void setSliderVisible(bool visible);
    void resetSliderVisible() { setSliderVisible(true); }
    bool sliderTracking() const { return m_tracking; }
    void setSliderTracking(bool tracking) { m_tracking = tracking; }
    void resetSliderTracking() { m_tracking = false; }

    QSlider* get_slider() const { return m_slider; }
    QLabel* get_label() const { return m_label; }

signals:
    void value_changed_by_user(QString sval);
    void value_changed_by_controller(QString sval);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void value_changed(QString newval) override;
    virtual void set_button_clicked();

protected:
    // Builds the children; `prefix` names them ("floatslider", "intslider").
    QorNumericSliderBase(QWidget* parent, Qt::Orientation orientation, QAbstractSpinBox* spin,
                         const QString& prefix, const QString& sliderName);

    // The family's part of a connection evaluation and of a write.
    virtual bool isNodeType(int type) const = 0;
    virtual void reportWrongType(const QString& path) = 0;
    virtual void relabelOnConnection() {}
    virtual bool labelStaysOnReadFailure() const { return true; }
    // Widens the widget's range to take the node's in (when it has one), then
    // applies the range to the children.
    virtual void applyNodeRange(bool ranged, float minimum, float maximum) = 0;
    // Puts a value text from the controller into spin box and slider, quietly.
    virtual void showValueText(const QString& text) = 0;
    // The spin box's text without suffix.
    virtual QString cleanSpinText() const = 0;
    // The spin box's text as written to the node.
    virtual QString writtenText(const QString& cleanText) const { return cleanText; }
    // A value the widgets cannot hold without changing it: shown, never written.
    virtual bool holdsForeignValue() const { return false; }

    // Spin box read-only or disabled: slider events write nothing.
    bool spinLocked() const;
    // Applies the permission of the last evaluation to spin box and slider.
    void applyEditable();
    // Shows the default value text in the spin box, quietly.
    virtual void showDefaultValue() = 0;
    void showUnreadable();
    void setUnitSuffix(const QString& unit);

    QLabel* m_label;
    QAbstractSpinBox* m_spin;
    QSlider* m_slider;
    int m_lastPosition = -1;
    QString m_defaultValue;

private:
    void editingFinished();

    HorzTicksAlign m_ticks = TicksAbove;
    HorzAlign m_hAlign = AlignHCenter;
    VertAlign m_vAlign = AlignVCenter;
    HorzAlign m_labelHAlign = AlignHCenter;
    VertAlign m_labelVAlign = AlignVCenter;
    ButtonSymbols m_symbols = UpDownArrows;
    bool m_frame = true;
    QString m_unit; // effective unit after connecting
    bool m_labelVisible = true;
    bool m_valueVisible = true;
    bool m_unitVisible = true;
    bool m_sliderVisible = true;
    bool m_tracking = false;
    bool m_editable = false;
    bool m_edited = false; // typed since the last value shown from the controller
};
