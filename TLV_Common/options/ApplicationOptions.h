#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

namespace TLV_Common {

class CGenericOption;
class CBooleanOption;
class CIntegerOption;
class CFloatOption;
class CStringOption;
class CColorOption;
class CFontOption;
class CStringListOption;
class CPathListOption;
class CColorVectorOption;
class CFloatVectorOption;
class CIntegerVectorOption;

// Makes a settings file the user's alone before QSettings writes it (QSettings
// keeps the mode of an existing file): a new file is made 0600, an existing
// one loses what others could do with it. A link is never followed.
TLV_COMMON_EXPORT void keepSettingsFilePrivate(const QString& fileName);

// A set of typed options kept in one settings store: the INI file given by
// name, else the platform's settings of the organisation and application.
// The set is read and written as a whole; every write writes every option.
// The set owns its options: they live exactly as long as the set.
// Used on one thread (the GUI thread).
class TLV_COMMON_EXPORT CApplicationOptions : public QObject
{
    Q_OBJECT

public:
    // INI file 'fileName' (UTF-8) in user scope.
    explicit CApplicationOptions(const QString& fileName, QObject* parent = nullptr);
    // The platform's settings for the application, user scope, native format.
    explicit CApplicationOptions(QObject* parent = nullptr);
    explicit CApplicationOptions(QSettings::Scope scope, QObject* parent = nullptr);
    CApplicationOptions(QSettings::Scope scope, QSettings::Format format, QObject* parent = nullptr);
    // Deletes the store and the options; does not write.
    ~CApplicationOptions() override;

    // Each create operation adds a new option holding its default (and dirty);
    // an existing option of the same group and key is not looked for.
    CBooleanOption* createBooleanOption(const QString& group, const QString& key, bool defaultValue);
    CIntegerOption* createIntegerOption(const QString& group, const QString& key, int defaultValue);
    CFloatOption* createFloatOption(const QString& group, const QString& key, double defaultValue);
    CStringOption* createStringOption(const QString& group, const QString& key,
                                      const QString& defaultValue);
    CColorOption* createColorOption(const QString& group, const QString& key,
                                    const QColor& defaultValue);
    CFontOption* createFontOption(const QString& group, const QString& key, const QFont& defaultValue);
    CStringListOption* createStringListOption(const QString& group, const QString& key,
                                              const QStringList& defaultValue);
    CPathListOption* createPathListOption(const QString& group, const QString& key,
                                          const QStringList& defaultValue);
    // Vector options have the key "Key"; entries are added with addValue.
    CColorVectorOption* createColorVectorOption(const QString& group);
    CFloatVectorOption* createFloatVectorOption(const QString& group);
    CIntegerVectorOption* createIntegerVectorOption(const QString& group);

    // The first option whose settingsId equals 'identifier' ("group/key",
    // slashes in either form the platform accepts), or null.
    CGenericOption* findOption(const QString& identifier) const;
    // Null also when the option found is of another type.
    CBooleanOption* findBooleanOption(const QString& identifier) const;
    CIntegerOption* findIntegerOption(const QString& identifier) const;
    CFloatOption* findFloatOption(const QString& identifier) const;
    CStringOption* findStringOption(const QString& identifier) const;

    // The store, created on first use; null when the option file is a link
    // or not the user's own (checked before it is first read and at every
    // call): it is then neither read nor written, which is reported once.
    // Every reader and writer of the file goes through here. Callers that
    // open groups on it must close them again.
    QSettings* settings();
    bool isDirty() const;

    // Reads every option; keys missing from the store give the defaults.
    void readSettings();
    // Writes every option, dirty or not, and flushes the store. A store that
    // cannot be written is reported with WCL_OperationFailed.
    void writeSettings();
    void validate();

    bool hasBeenRead() const;

protected:
    virtual void beforeReading();
    virtual void afterReading();
    virtual void beforeWriting();
    virtual void afterWriting();

    // Takes ownership of 'option' and returns it.
    template <typename Option>
    Option* appendOption(Option* option)
    {
        m_Options.append(option);
        return option;
    }

private:
    void sortOptions();
    void reportWriteFailure(QSettings::Status status);
    // Stops every use of the option file for the set's life and reports why.
    void refuseFile(const QString& location);

    QSettings::Scope m_Scope;
    QSettings::Format m_Format;
    QString m_FileName;
    std::unique_ptr<QSettings> m_Settings;
    bool m_HasBeenRead = false;
    bool m_Refused = false;
    QList<CGenericOption*> m_Options;
};

} // namespace TLV_Common
