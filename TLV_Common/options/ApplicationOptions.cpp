/*
 * Keeps a list of typed options and moves their values between memory and one QSettings store.
 * Reading and writing follow the same path: a hook, sorting, settings() to obtain the checked
 * store, a pass over the options inside the "Options" group, and a closing hook. settings()
 * creates the store on first use and checks its file on each call; once a file has been refused,
 * m_Refused keeps the store out of reach for the life of the object. The options are deleted with
 * this object, so pointers from the create and find functions end with it.
 */
#include "TLV_Common/options/ApplicationOptions.h"

#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/FloatVectorOption.h"
#include "TLV_Common/options/FontOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/IntegerVectorOption.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Common/options/StringListOption.h"
#include "TLV_Common/options/StringOption.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TLV_Common {

namespace {

const QString OptionsGroup = QStringLiteral("Options");

// A file that is not there (made in its checked folder; a write that cannot
// make it is reported as such), or a regular file of the user's own; never a
// link, whose target another user may have chosen.
bool isUsersOwnFile(const QString& fileName)
{
    // lstat describes the name itself, so a link fails the S_ISREG test below; stat would describe
    // the link's target.
    struct stat status {};
    if (::lstat(QFile::encodeName(fileName).constData(), &status) != 0)
        return true;
    // Directories and devices are turned down along with links. The owner is compared with the
    // effective user id, the one that file access is decided by.
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

} // namespace

// The settings may hold passwords. A link is never followed: settings() has
// refused one before the options write, and O_NOFOLLOW refuses one here.
void keepSettingsFilePrivate(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    // The system calls need the name in the file system's encoding, not as a QString.
    const QByteArray name = QFile::encodeName(fileName);
    // O_EXCL makes this succeed only when the file did not exist, and the new file starts with
    // mode 0600 before any setting is written to it. If something has that name already, the call
    // fails and the existing file is handled below.
    const int created = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (created >= 0) {
        ::close(created);
        return;
    }
    const int existing = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (existing < 0)
        return;
    // fstat and fchmod work on the open descriptor, so the file that is tested is the one that is
    // changed, even if the name is given to another file in between.
    struct stat status {};
    // A mode of 0644 becomes 0600 and 0440 becomes 0400: the owner's read and write bits stay as
    // they were and none are added. A file without group or other bits is left alone.
    if (::fstat(existing, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & (S_IRWXG | S_IRWXO)))
        ::fchmod(existing, status.st_mode & (S_IRUSR | S_IWUSR));
    ::close(existing);
}

// With a file name set, settings() opens that file as INI and uses neither m_Scope nor m_Format.
CApplicationOptions::CApplicationOptions(const QString& fileName, QObject* parent)
    : QObject(parent), m_Scope(QSettings::UserScope), m_Format(QSettings::IniFormat),
      m_FileName(fileName)
{
}

// Without a file name, QSettings derives the location from the organization and application names,
// so both must be set on QCoreApplication before settings() first runs.
CApplicationOptions::CApplicationOptions(QObject* parent)
    : QObject(parent), m_Scope(QSettings::UserScope), m_Format(QSettings::NativeFormat)
{
}

CApplicationOptions::CApplicationOptions(QSettings::Scope scope, QObject* parent)
    : QObject(parent), m_Scope(scope), m_Format(QSettings::NativeFormat)
{
}

CApplicationOptions::CApplicationOptions(QSettings::Scope scope, QSettings::Format format,
                                         QObject* parent)
    : QObject(parent), m_Scope(scope), m_Format(format)
{
}

CApplicationOptions::~CApplicationOptions()
{
    // Destroying QSettings writes out changes that are still pending, and this is done while the
    // options still exist.
    m_Settings.reset();
    qDeleteAll(m_Options);
    m_Options.clear();
}

// As with the other create functions, the caller may keep the returned pointer but must not delete
// it, because the destructor deletes the options in the list.
CBooleanOption* CApplicationOptions::createBooleanOption(const QString& group, const QString& key,
                                                         bool defaultValue)
{
    return appendOption(new CBooleanOption(group, key, defaultValue));
}

CIntegerOption* CApplicationOptions::createIntegerOption(const QString& group, const QString& key,
                                                         int defaultValue)
{
    return appendOption(new CIntegerOption(group, key, defaultValue));
}

CFloatOption* CApplicationOptions::createFloatOption(const QString& group, const QString& key,
                                                     double defaultValue)
{
    return appendOption(new CFloatOption(group, key, defaultValue));
}

CStringOption* CApplicationOptions::createStringOption(const QString& group, const QString& key,
                                                       const QString& defaultValue)
{
    return appendOption(new CStringOption(group, key, defaultValue));
}

CColorOption* CApplicationOptions::createColorOption(const QString& group, const QString& key,
                                                     const QColor& defaultValue)
{
    return appendOption(new CColorOption(group, key, defaultValue));
}

CFontOption* CApplicationOptions::createFontOption(const QString& group, const QString& key,
                                                   const QFont& defaultValue)
{
    return appendOption(new CFontOption(group, key, defaultValue));
}

CStringListOption* CApplicationOptions::createStringListOption(const QString& group,
                                                               const QString& key,
                                                               const QStringList& defaultValue)
{
    return appendOption(new CStringListOption(group, key, defaultValue));
}

CPathListOption* CApplicationOptions::createPathListOption(const QString& group, const QString& key,
                                                           const QStringList& defaultValue)
{
    return appendOption(new CPathListOption(group, key, defaultValue));
}

CColorVectorOption* CApplicationOptions::createColorVectorOption(const QString& group)
{
    return appendOption(new CColorVectorOption(group));
}

CFloatVectorOption* CApplicationOptions::createFloatVectorOption(const QString& group)
{
    return appendOption(new CFloatVectorOption(group));
}

CIntegerVectorOption* CApplicationOptions::createIntegerVectorOption(const QString& group)
{
    return appendOption(new CIntegerVectorOption(group));
}

// A linear search in which the first match wins if two options share an identifier; nullptr means
// that there is none.
CGenericOption* CApplicationOptions::findOption(const QString& identifier) const
{
    // On Unix this conversion leaves the identifier unchanged, so it has to match settingsId()
    // exactly, including case.
    const QString wanted = QDir::toNativeSeparators(identifier);
    for (CGenericOption* option : m_Options)
        if (option->settingsId() == wanted)
            return option;
    return nullptr;
}

// The typed find functions return nullptr both for an unknown identifier and for an option of
// another type, since qobject_cast accepts either case. Callers cannot tell the two apart.
CBooleanOption* CApplicationOptions::findBooleanOption(const QString& identifier) const
{
    return qobject_cast<CBooleanOption*>(findOption(identifier));
}

CIntegerOption* CApplicationOptions::findIntegerOption(const QString& identifier) const
{
    return qobject_cast<CIntegerOption*>(findOption(identifier));
}

CFloatOption* CApplicationOptions::findFloatOption(const QString& identifier) const
{
    return qobject_cast<CFloatOption*>(findOption(identifier));
}

CStringOption* CApplicationOptions::findStringOption(const QString& identifier) const
{
    return qobject_cast<CStringOption*>(findOption(identifier));
}

// Returns the store or nullptr, and callers must test for nullptr each time: a store handed out
// earlier does not mean that the next call succeeds.
QSettings* CApplicationOptions::settings()
{
    if (m_Refused)
        return nullptr;
    if (!m_Settings) {
        // A named file is checked before QSettings first reads it.
        if (!m_FileName.isEmpty() && !isUsersOwnFile(m_FileName)) {
            refuseFile(m_FileName);
            return nullptr;
        }
        if (!m_FileName.isEmpty())
            m_Settings = std::make_unique<QSettings>(m_FileName, QSettings::IniFormat);
        else
            m_Settings = std::make_unique<QSettings>(m_Format, m_Scope,
                                                     QCoreApplication::organizationName(),
                                                     QCoreApplication::applicationName());
        // The codec has to be set before the first value is accessed, or non-ASCII text would be
        // decoded differently.
        m_Settings->setIniCodec("UTF-8");
    }
    // Also a file that became a link since it was first read.
    const QString location = m_Settings->fileName();
    if (!location.isEmpty() && !isUsersOwnFile(location)) {
        refuseFile(location);
        return nullptr;
    }
    return m_Settings.get();
}

// False for an empty list; the search stops at the first option that has changed.
bool CApplicationOptions::isDirty() const
{
    return std::any_of(m_Options.cbegin(), m_Options.cend(),
                       [](const CGenericOption* option) { return option->isDirty(); });
}

bool CApplicationOptions::hasBeenRead() const
{
    return m_HasBeenRead;
}

void CApplicationOptions::sortOptions()
{
    // Puts the options of one group next to each other so that each group is
    // opened once per pass.
    std::stable_sort(m_Options.begin(), m_Options.end(),
                     [](const CGenericOption* left, const CGenericOption* right) {
                         return *left < *right;
                     });
}

void CApplicationOptions::refuseFile(const QString& location)
{
    // Set before the report goes out, so a handler that gets back to settings() receives nullptr
    // and does not set off a second report.
    m_Refused = true;
    CCommonMessageHandler::instance()->appendMessage(
        WCL_OperationFailed, this, QStringLiteral("CApplicationOptions"), QStringLiteral("OPERATION"),
        tr("Use the settings file \"%1\"").arg(location), QStringLiteral("CAUSE"),
        tr("The settings file \"%1\" is a symbolic link or not the user's own; it is neither read nor "
           "written, and this run's settings are not saved.")
            .arg(location),
        QStringLiteral("REMEDY"), tr("Remove it, then start the program again: it makes a new one."));
}

// After a refused file the options are not read and keep the values they have, but the read still
// counts as done and afterReading still runs. hasBeenRead() therefore tells that this method got
// through, not that a file was loaded.
void CApplicationOptions::readSettings()
{
    beforeReading();
    sortOptions();
    QSettings* const checked = settings();
    if (!checked) {
        m_HasBeenRead = true;
        afterReading();
        return;
    }
    QSettings& store = *checked;
    store.beginGroup(OptionsGroup);
    for (CGenericOption* option : qAsConst(m_Options))
        option->read(store);
    // The store is kept between calls, so a group left open would prefix the next pass and turn
    // "Options" into "Options/Options". The test avoids an endGroup() without an open group, which
    // Qt warns about.
    if (!store.group().isEmpty())
        store.endGroup();
    // Set ahead of the hook, so code in afterReading already sees hasBeenRead() as true.
    m_HasBeenRead = true;
    afterReading();
}

void CApplicationOptions::writeSettings()
{
    beforeWriting();
    sortOptions();
    QSettings* const checked = settings();
    // Nothing is reported here, because refuseFile has already told the user that the settings
    // will not be saved.
    if (!checked) {
        afterWriting();
        return;
    }
    QSettings& store = *checked;
    // Has to come before the values are written, so that a new file is private from the start and
    // an existing one is restricted before it receives them.
    keepSettingsFilePrivate(store.fileName());
    const QSettings::Status statusBefore = store.status();
    store.beginGroup(OptionsGroup);
    for (CGenericOption* option : qAsConst(m_Options))
        option->write(store);
    if (!store.group().isEmpty())
        store.endGroup();
    // Writes at once instead of leaving it to the event loop; otherwise the status read below
    // would not yet cover this write.
    store.sync();
    // QSettings keeps a failed write to itself; without this check the
    // user's settings would be lost without a word. Its status never returns
    // to NoError, so an error that was there before this write counts only
    // while the file still cannot be written.
    const QSettings::Status status = store.status();
    // NoError before and AccessError after is reported. FormatError both before and after, with a
    // writable file, is not, since that error was there already.
    if (status != QSettings::NoError && (statusBefore == QSettings::NoError || !store.isWritable()))
        reportWriteFailure(status);
    afterWriting();
}

// Call it only after settings() has returned a store, as m_Settings is used without a test.
// Besides NoError, QSettings knows just AccessError and FormatError, so whatever is not
// AccessError is worded as a malformed file.
void CApplicationOptions::reportWriteFailure(QSettings::Status status)
{
    const QString location = m_Settings->fileName();
    const QString cause = status == QSettings::AccessError
                              ? tr("The settings file \"%1\" cannot be written.").arg(location)
                              : tr("The settings file \"%1\" is malformed.").arg(location);
    const QString remedy = status == QSettings::AccessError
                               ? tr("Make sure that the folder exists, that it is writable and "
                                    "that the disk is not full, then save the settings again.")
                               : tr("Repair or remove the file, then save the settings again.");
    CCommonMessageHandler::instance()->appendMessage(
        WCL_OperationFailed, this, QStringLiteral("CApplicationOptions::writeSettings()"),
        QStringLiteral("OPERATION"), tr("Save settings to \"%1\"").arg(location),
        QStringLiteral("CAUSE"), cause, QStringLiteral("REMEDY"), remedy);
}

void CApplicationOptions::validate()
{
    for (CGenericOption* option : qAsConst(m_Options))
        option->validate();
}

// Called before the options are sorted, so an option created at this point is still read in the
// same pass.
void CApplicationOptions::beforeReading()
{
}

void CApplicationOptions::afterReading()
{
}

// Called before any option is written, so values changed at this point still reach the file.
void CApplicationOptions::beforeWriting()
{
}

// Runs after a refusal and after a failed write as well, so reaching it does not mean that the
// settings were saved.
void CApplicationOptions::afterWriting()
{
}

} // namespace TLV_Common
