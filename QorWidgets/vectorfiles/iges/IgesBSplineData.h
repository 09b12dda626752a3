#pragma once

#include <QString>
#include <QVector3D>
#include <QVector>

// The values of a rational B-spline curve as the file gives them.
struct CIgesBSplineData
{
    int K = 0; // upper index of the control points
    int M = 0; // degree
    int planar = 0;
    int closedCurve = 0;
    int polynomial = 0;
    int periodic = 0;
    QVector<QVector3D> controlPoints;
    QVector<float> weights;
    QVector<float> knots;
    float startParameterValue = 0;
    float endParameterValue = 1;
    QVector3D unitNormal{0, 0, 1};

    // One debug line per item.
    void dump(const QString& prefix) const;
};
