#pragma once

#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "Veltrano3/interfaces/IExtendedApplicationEnvironment.h"

#include <QString>

#include <array>

// The program's folders: those of the common environment, the data folders
// below the documents folder and the folder a file dialog offers per data
// kind, chosen by the data path mode (Preferences/DataPathMode).
class CVeltranoEnvironment : public TLV_Common::CApplicationEnvironment, public IExtendedApplicationEnvironment
{
    Q_OBJECT
    Q_INTERFACES(IExtendedApplicationEnvironment)

public:
    // Values of the data path mode.
    enum DataPathMode
    {
        DefaultPathPerKind = 0,
        LastUsedPathPerKind = 1,
        LastUsedPathForAllKinds = 2
    };

    // Data kinds, the index of their getter among the interface's operations.
    enum DataKind
    {
        Distortions = 0,
        Fonts,
        Jobs,
        Layouts,
        Pens,
        RasterGraphics,
        VectorGraphics,
        DataKind7,
        DataKind8,
        DataKindCount
    };

    explicit CVeltranoEnvironment(QObject* parent = nullptr);

    // Fills the default folders from the documents folder, creates them and
    // makes them the last used folders. Called once the documents folder is set.
    void initDataPaths();

    QString getAutoSavePath();
    QString getDocumentationPath();
    QString getPluginsPath();

    int getDataPathMode() const { return m_DataPathMode; }
    // The default folder of a data kind, whatever the mode; empty before
    // initDataPaths.
    QString getDefaultDataPath(DataKind kind) const;

    QString getDistortionsPath() override;
    QString getFontsPath() override;
    QString getJobsPath() override;
    QString getLayoutsPath() override;
    QString getPensPath() override;
    QString getRasterGraphicsPath() override;
    QString getVectorGraphicsPath() override;
    QString getDataPath7() override;
    QString getDataPath8() override;

    void setDistortionsPath(const QString& path) override;
    void setFontsPath(const QString& path) override;
    void setJobsPath(const QString& path) override;
    void setLayoutsPath(const QString& path) override;
    void setPensPath(const QString& path) override;
    void setRasterGraphicsPath(const QString& path) override;
    void setVectorGraphicsPath(const QString& path) override;
    void setDataPath7(const QString& path) override;
    void setDataPath8(const QString& path) override;

public slots:
    void setDataPathMode(int mode);

private:
    QString getDataPath(DataKind kind);
    void setDataPath(DataKind kind, const QString& path);
    // Documents folder + name + separator, created on every call.
    QString makeDocumentsSubfolder(const QString& name);

    int m_DataPathMode = DefaultPathPerKind;
    std::array<QString, DataKindCount> m_DefaultPaths;
    std::array<QString, DataKindCount> m_LastUsedPaths;
    QString m_LastUsedPathForAllKinds;
};
