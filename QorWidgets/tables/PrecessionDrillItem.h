#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QString>

#include <array>

// One state of a precession drill: one row of its table. rad1 is held in
// micrometres; the spiro text and CSV files carry millimetres.
class QORWIDGETS_EXPORT CPrecessionDrillItem
{
public:
    enum { ValueCount = 9 };

    CPrecessionDrillItem() = default;
    CPrecessionDrillItem(const CPrecessionDrillItem&) = default;
    CPrecessionDrillItem& operator=(const CPrecessionDrillItem&) = default;
    virtual ~CPrecessionDrillItem() = default;

    double getRevs() const { return m_values[0]; }
    double getRad1() const { return m_values[1]; }
    double getPha1() const { return m_values[2]; }
    double getRot1() const { return m_values[3]; }
    double getRad2() const { return m_values[4]; }
    double getPha2() const { return m_values[5]; }
    double getRot2() const { return m_values[6]; }
    double getZ() const { return m_values[7]; }
    double getA() const { return m_values[8]; }
    double getAdd1() const { return m_add1; }
    void setRevs(double v) { m_values[0] = v; }
    void setRad1(double v) { m_values[1] = v; }
    void setPha1(double v) { m_values[2] = v; }
    void setRot1(double v) { m_values[3] = v; }
    void setRad2(double v) { m_values[4] = v; }
    void setPha2(double v) { m_values[5] = v; }
    void setRot2(double v) { m_values[6] = v; }
    void setZ(double v) { m_values[7] = v; }
    void setA(double v) { m_values[8] = v; }
    void setAdd1(double v) { m_add1 = v; }
    void setAdd2(const QString& v) { m_add2 = v; }
    QString getAdd2() const { return m_add2; }
    QString getZm() const { return m_zm; }
    QString getAm() const { return m_am; }

    // Value of column 0..8 (rad1 in micrometres).
    double value(int column) const { return m_values.at(column); }
    void setValue(int column, double v) { m_values.at(column) = v; }
    bool isCalculated(int column) const { return m_calculated.at(column); }
    void setCalculated(int column, bool calculated) { m_calculated.at(column) = calculated; }

    // None when the text is not a state element / has fewer than nine fields.
    static CPrecessionDrillItem* fromStateElement(const QString& text);
    static CPrecessionDrillItem* fromCsvLine(const QString& text);
    // The value text of the first attribute of that exact name (case ignored);
    // empty when it is missing or not in double quotes.
    static QString attributeValue(const QString& element, const QString& name);

    // Calculated values are left out unless `honourCalculated` is false.
    QString toStateElement(bool honourCalculated = true) const;
    QString toCsvLine() const;
    QString toolTipTable() const;

    // The attribute names, in column order.
    static const std::array<const char*, ValueCount>& attributeNames();
    // General notation with up to 15 significant digits, exponent form where
    // six-digit %g would use it; C locale.
    static QString numberText(double value);

private:
    std::array<double, ValueCount> m_values{{0, 0, 0, 0, 0, 0, 180.0, 0, 0}};
    QString m_zm = QStringLiteral("AM");
    QString m_am = QStringLiteral("RP");
    double m_add1 = 0;
    QString m_add2;
    std::array<bool, ValueCount> m_calculated{};
};
