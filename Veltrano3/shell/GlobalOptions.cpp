/*
 * Holds two stored preferences, a mode and a free path, and works out the documents folder from
 * them on each call, so a changed option counts from the next call on.
 */
#include "Veltrano3/shell/GlobalOptions.h"

#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"

#include <QDir>

using TLV_Common::CApplicationEnvironment;

// Both defaults lead to the user's documents, so switching to CustomBasePath before a path was
// entered still yields a usable folder.
CGlobalOptions::CGlobalOptions(const QString& fileName, QObject* parent)
    : CApplicationOptions(fileName, parent),
      m_BasePathMode(createIntegerOption(QStringLiteral("Preferences"), QStringLiteral("BasePathMode"),
                                         UserDocuments)),
      m_CustomBasePath(createStringOption(QStringLiteral("Preferences"), QStringLiteral("CustomBasePath"),
                                          CApplicationEnvironment::userDocuments()))
{
}

QString CGlobalOptions::getDocumentsPath() const
{
    switch (m_BasePathMode->getValue()) {
    case SystemDocuments:
        // A machine-wide folder that every user may write does not exist
        // here; the per-user stand-in keeps other users' folders out of reach.
        return CApplicationEnvironment::systemAppData();
    case CustomBasePath:
        // Separators are converted before the trailing one is ensured, so on Windows "D:/data"
        // ends up as "D:\data\".
        return CApplicationEnvironment::includeTrailingPathSeparator(
            QDir::toNativeSeparators(m_CustomBasePath->getValue()));
    default:
        return CApplicationEnvironment::userDocuments();
    }
}
