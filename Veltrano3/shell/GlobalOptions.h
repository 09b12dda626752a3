#pragma once

#include "TLV_Common/options/ApplicationOptions.h"

namespace TLV_Common {
class CIntegerOption;
class CStringOption;
} // namespace TLV_Common

// The options shared by every user of the machine ("GlobalSettings.ini"):
// where the program's documents folder lies.
class CGlobalOptions : public TLV_Common::CApplicationOptions
{
    Q_OBJECT

public:
    // Values of Preferences/BasePathMode.
    enum BasePathMode
    {
        UserDocuments = 0,
        SystemDocuments = 1,
        CustomBasePath = 2
    };

    explicit CGlobalOptions(const QString& fileName, QObject* parent = nullptr);

    TLV_Common::CIntegerOption* getBasePathMode() const { return m_BasePathMode; }
    TLV_Common::CStringOption* getCustomBasePath() const { return m_CustomBasePath; }

    // The documents folder the base path mode chooses, with native separators
    // and a trailing separator; an unknown mode counts as the user's documents.
    QString getDocumentsPath() const;

private:
    TLV_Common::CIntegerOption* m_BasePathMode;
    TLV_Common::CStringOption* m_CustomBasePath;
};
