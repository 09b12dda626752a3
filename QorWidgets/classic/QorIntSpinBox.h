/*
 * Holds the integer side of a numeric line edit: the limits, the validator and the node calls,
 * while the base owns the line edit and decides when to read or write. The limits form a range
 * just when the minimum is below the maximum; the initial pair 0 and -1 stands for none. Both
 * limits can grow at run time, from the node's own range or from a shown value outside them.
 */
#pragma once

#include "QorWidgets/classic/QorNumberFieldBase.h"

class QIntValidator;

// A line edit for one INT32 or INT64 node, validated while it has a range,
// writing the typed text. An INT64 value beyond the 32-bit range is shown
// read-only and never written.
class QORWIDGETS_EXPORT QorIntSpinBox : public QorNumberFieldBase
{
    Q_OBJECT
    Q_PROPERTY(HorzAlign horizontalAlignment READ hAlign WRITE setHalign RESET resetHalign)
    Q_PROPERTY(VertAlign verticalAlignment READ vAlign WRITE setValign RESET resetValign)
    Q_PROPERTY(QString defaultValueString READ defaultValueString WRITE setDefaultValueString
                   RESET resetDefaultValueString)
    Q_PROPERTY(bool valueFrame READ valueFrame WRITE setValueFrame RESET resetValueFrame)
    Q_PROPERTY(int maxValue READ maxValue WRITE set_max_value RESET resetMaxValue)
    Q_PROPERTY(int minValue READ minValue WRITE set_min_value RESET resetMinValue)

public:
    // Forms store the key "lignJustify" for 8.
    enum HorzAlign { AlignLeft = Qt::AlignLeft, AlignRight = Qt::AlignRight, AlignHCenter = Qt::AlignHCenter,
                     lignJustify = Qt::AlignJustify };
    Q_ENUM(HorzAlign)
    enum VertAlign { AlignTop = Qt::AlignTop, AlignBottom = Qt::AlignBottom, AlignVCenter = Qt::AlignVCenter };
    Q_ENUM(VertAlign)

    explicit QorIntSpinBox(QWidget* parent = nullptr);

    void reset_qor_node_name() override;

    HorzAlign hAlign() const { return HorzAlign(m_hAlign); }
    // The stored vertical part goes along because the base applies both parts as one OR-ed value.
    void setHalign(HorzAlign align) { applyAlignment(align, m_vAlign); }
    void resetHalign() { applyAlignment(m_defaultHAlign, m_vAlign); }
    VertAlign vAlign() const { return VertAlign(m_vAlign); }
    void setValign(VertAlign align) { applyAlignment(m_hAlign, align); }
    void resetValign() { applyAlignment(m_hAlign, m_defaultVAlign); }
    int maxValue() const { return m_max; }
    void set_max_value(int value);
    // With a minimum of 0 this switches validation off; with a minimum of -10 the range -10 to -1
    // would remain active.
    void resetMaxValue() { set_max_value(-1); }
    int minValue() const { return m_min; }
    void set_min_value(int value);
    void resetMinValue() { set_min_value(0); }

    int get_value_int() const;

protected:
    // Checked on connecting, before the range and value are read; another type leaves the field
    // disabled with an error reported.
    bool isNodeType(int type) const override { return type == 1 || type == 2; }
    void reportWrongType(const QString& path) override;
    void applyNodeRange(bool ranged, float minimum, float maximum) override;
    bool readShownText(HController hc, HNodeObject node, QString& text) override;
    void takeShownValue(const QString& text) override;
    int setPending(HController hc, HNodeObject node, const QString& text) override;

private:
    void applyValidatorRange();

    // Owned by the line edit. It stays alive while detached, so a later range can attach it again.
    QIntValidator* m_validator;
    int m_max = -1;
    int m_min = 0;
};
