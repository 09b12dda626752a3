#pragma once

#include <QVector3D>
#include <QVector4D>

#include <vector>

// A small NURBS curve in three dimensions with what the DXF and IGES readers
// need. Knots are kept without the two end knots (order + n - 2 of them), so
// the domain is [knot[order - 2], knot[n - 1]]. Control vertices of a rational
// curve are homogeneous (x·w, y·w, z·w, w) as given; setting a weight replaces
// w only. A non-rational curve keeps w = 1.
class CNurbsCurve
{
public:
    CNurbsCurve() = default;

    // Order = degree + 1, at least 2; at least 'order' control vertices.
    bool create(bool isRational, int order, int cvCount);

    bool isValid() const;
    bool isRational() const { return m_rational; }
    int order() const { return m_order; }
    int cvCount() const { return m_cvCount; }
    int knotCount() const { return knotCount(m_order, m_cvCount); }
    static int knotCount(int order, int cvCount) { return order + cvCount - 2; }

    // Refuse indices out of range and non-finite values.
    bool setCV(int index, const QVector3D& point);
    bool setCV(int index, const QVector4D& homogeneous);
    bool setWeight(int index, double weight);
    bool setKnot(int index, double value);
    QVector4D cv(int index) const;
    double knot(int index) const;

    // First and last parameter of the curve.
    void domain(double& t0, double& t1) const;
    // Rational de Boor evaluation in double precision; a parameter outside the
    // domain extends the first or last span. Invalid curve: the origin.
    QVector3D pointAt(double t) const;

    // Clamped uniform knots for order and cvCount (order + n - 2 values): the
    // first order - 1 are 0, the last order - 1 are (n - order + 1) · spacing.
    static bool makeClampedUniformKnotVector(int order, int cvCount, double spacing, std::vector<double>& knots);
    bool makeClampedUniformKnotVector(double spacing);

private:
    struct SVertex
    {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double w = 1.0;
    };

    bool m_rational = false;
    int m_order = 0;
    int m_cvCount = 0;
    std::vector<SVertex> m_cvs;
    std::vector<double> m_knots;
};
