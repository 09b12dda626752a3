/*
 * Edits one floating-point node in a line edit whose validator is driven by a minimum and a
 * maximum. The base class runs the control flow: after a connection change it asks isNodeType(),
 * passes the node's limits to applyNodeRange() and fetches the text through readShownText(). Each
 * text it shows passes through takeShownValue() first, and a confirmed input reaches the node
 * through setPending(). The alignment setters work on the two integers kept by the base.
 */
#pragma once

#include "QorWidgets/classic/QorNumberFieldBase.h"

namespace TLV_Common {
class CDoubleValidator;
}

// A validated line edit for one REAL32 or REAL64 node: shows the value with
// 6 decimals after connecting and writes the typed number in the node's type.
class QORWIDGETS_EXPORT QorFloatSpinBox : public QorNumberFieldBase
{
    Q_OBJECT
    Q_PROPERTY(HorzAlign horizontalAlignment READ hAlign WRITE setHalign RESET resetHalign)
    Q_PROPERTY(VertAlign verticalAlignment READ vAlign WRITE setValign RESET resetValign)
    Q_PROPERTY(QString defaultValueString READ defaultValueString WRITE setDefaultValueString
                   RESET resetDefaultValueString)
    Q_PROPERTY(bool valueFrame READ valueFrame WRITE setValueFrame RESET resetValueFrame)
    Q_PROPERTY(double maxValue READ maxValue WRITE set_max_value RESET resetMaxValue)
    Q_PROPERTY(double minValue READ minValue WRITE set_min_value RESET resetMinValue)
    Q_PROPERTY(int decimalPlaces READ decimalPlaces WRITE setDecimalPlaces RESET resetDecimalPlaces)

public:
    // The values equal Qt's own flags, so the integer stored in the base converts by a plain cast
    // in both directions.
    enum HorzAlign { AlignLeft = Qt::AlignLeft, AlignRight = Qt::AlignRight, AlignHCenter = Qt::AlignHCenter,
                     AlignJustify = Qt::AlignJustify };
    Q_ENUM(HorzAlign)
    enum VertAlign { AlignTop = Qt::AlignTop, AlignBottom = Qt::AlignBottom, AlignVCenter = Qt::AlignVCenter };
    Q_ENUM(VertAlign)

    explicit QorFloatSpinBox(QWidget* parent = nullptr);
    ~QorFloatSpinBox() override;

    void reset_qor_node_name() override;

    HorzAlign hAlign() const { return HorzAlign(m_hAlign); }
    // applyAlignment() stores and applies both parts together, so the unchanged part has to be
    // passed along: AlignRight (0x2) with a stored AlignVCenter (0x80) gives 0x82.
    void setHalign(HorzAlign align) { applyAlignment(align, m_vAlign); }
    void resetHalign() { applyAlignment(m_defaultHAlign, m_vAlign); }
    VertAlign vAlign() const { return VertAlign(m_vAlign); }
    void setValign(VertAlign align) { applyAlignment(m_hAlign, align); }
    void resetValign() { applyAlignment(m_hAlign, m_defaultVAlign); }
    double maxValue() const { return m_max; }
    void set_max_value(double value);
    // -1 lies below the minimum's reset value of 0, so resetting both limits leaves a maximum
    // below the minimum, not a usable span.
    void resetMaxValue() { set_max_value(-1.0); }
    double minValue() const { return m_min; }
    void set_min_value(double value);
    void resetMinValue() { set_min_value(0.0); }
    // Kept and reported; the text after connecting always has 6 decimals.
    int decimalPlaces() const { return m_decimals; }
    void setDecimalPlaces(int decimals) { m_decimals = decimals; }
    void resetDecimalPlaces() { m_decimals = 6; }

    double get_value_float() const;
    // Hands out the widget's own object; as a child of the widget it dies with it, so callers must
    // neither delete it nor keep the pointer longer.
    TLV_Common::CDoubleValidator* validator() const { return m_validator; }

protected:
    // A false result makes the base call reportWrongType() and disable the field before any range
    // or value is read.
    bool isNodeType(int type) const override { return type == 3 || type == 4; }
    void reportWrongType(const QString& path) override;
    void applyNodeRange(bool ranged, float minimum, float maximum) override;
    bool readShownText(HController hc, HNodeObject node, QString& text) override;
    void takeShownValue(const QString& text) override;
    int setPending(HController hc, HNodeObject node, const QString& text) override;

private:
    void applyValidatorRange(bool open = false);

    TLV_Common::CDoubleValidator* m_validator; // a child of the widget
    int m_decimals = 6;
    double m_max = 0.0;
    double m_min = 0.0;
    bool m_open = false; // no range at all: any number
};
