#pragma once

#include <QString>
#include <QVector>

// An open-source library the program is built with, as the about box lists it.
struct LinkedLibrary
{
    QString name;
    QString version;
    QString home;
    QString licence; // empty when the library names none
    QString licenceText;
};

// The libraries this build links, each with the version the library itself
// reports: at run time where it has a function for it, else from its headers.
QVector<LinkedLibrary> linkedLibraries();
