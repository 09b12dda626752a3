/*
 * Writes a B-spline curve to the debug output: one line for each scalar, and a heading followed by
 * the whole container for each of the three lists. CPylFromIgs::addBSplineData() calls it before
 * its own checks, so a curve that is then refused has still been printed.
 */
#include "QorWidgets/vectorfiles/iges/IgesBSplineData.h"

#include <QDebug>

void CIgesBSplineData::dump(const QString& prefix) const
{
    qDebug().noquote() << prefix + QStringLiteral("BSplineData:");
    qDebug().noquote() << prefix + QStringLiteral("   K (control pt. count - 1) = %1").arg(K);
    qDebug().noquote() << prefix + QStringLiteral("   M (degree)                = %1").arg(M);
    qDebug().noquote() << prefix + QStringLiteral("   property 1 - planar       = %1").arg(planar);
    qDebug().noquote() << prefix + QStringLiteral("   property 2 - closed curve = %1").arg(closedCurve);
    qDebug().noquote() << prefix + QStringLiteral("   property 3 - polynomial   = %1").arg(polynomial);
    qDebug().noquote() << prefix + QStringLiteral("   property 4 - periodic     = %1").arg(periodic);
    qDebug().noquote() << prefix + QStringLiteral("   controlPoints:");
    // The prefix is left off the list itself; an empty list still prints a line.
    qDebug() << controlPoints;
    qDebug().noquote() << prefix + QStringLiteral("   weights:");
    qDebug() << weights;
    qDebug().noquote() << prefix + QStringLiteral("   knots:");
    qDebug() << knots;
    qDebug().noquote() << prefix + QStringLiteral("   startParameterValue = %1").arg(double(startParameterValue));
    qDebug().noquote() << prefix + QStringLiteral("   endParameterValue   = %1").arg(double(endParameterValue));
    // nospace() drops the blank QDebug puts between items, as the label already ends in one.
    qDebug().noquote().nospace() << prefix + QStringLiteral("   unitNormal          = ") << unitNormal;
}
