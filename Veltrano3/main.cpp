#include "Veltrano3/shell/VersionInfo.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const CVersionInfo versionInfo;
    QCoreApplication::setOrganizationName(versionInfo.getValue(CVersionInfo::tr("Company name")));
    QCoreApplication::setApplicationName(QStringLiteral("Veltrano"));
    QCoreApplication::setApplicationVersion(versionInfo.getFileVersion());
    QTextStream(stdout) << "Veltrano " << QCoreApplication::applicationVersion() << Qt::endl;
    return 0;
}
