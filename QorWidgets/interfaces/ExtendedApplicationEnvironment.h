#pragma once

#include <QString>
#include <QtPlugin>

// The folder a file dialog offers for each kind of data, and the folder last
// used for it. Getters take no argument; a setter takes the folder of the
// file the user chose.
//
// The order of the operations is part of the contract with plug-ins built
// separately: the nine getters, then the nine setters, each in the order of
// the data kinds. The destructor therefore comes last.
class IExtendedApplicationEnvironment
{
public:
    virtual QString getDistortionsPath() = 0;
    virtual QString getFontsPath() = 0;
    virtual QString getJobsPath() = 0;
    virtual QString getLayoutsPath() = 0;
    virtual QString getPensPath() = 0;
    virtual QString getRasterGraphicsPath() = 0;
    virtual QString getVectorGraphicsPath() = 0;
    virtual QString getDataPath7() = 0;
    virtual QString getDataPath8() = 0;

    virtual void setDistortionsPath(const QString& path) = 0;
    virtual void setFontsPath(const QString& path) = 0;
    virtual void setJobsPath(const QString& path) = 0;
    virtual void setLayoutsPath(const QString& path) = 0;
    virtual void setPensPath(const QString& path) = 0;
    virtual void setRasterGraphicsPath(const QString& path) = 0;
    virtual void setVectorGraphicsPath(const QString& path) = 0;
    virtual void setDataPath7(const QString& path) = 0;
    virtual void setDataPath8(const QString& path) = 0;

    virtual ~IExtendedApplicationEnvironment() = default;
};

#define IExtendedApplicationEnvironment_iid "telvor.widgets.IExtendedApplicationEnvironment/1.0"
Q_DECLARE_INTERFACE(IExtendedApplicationEnvironment, IExtendedApplicationEnvironment_iid)
