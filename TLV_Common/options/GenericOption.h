#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QObject>
#include <QSettings>
#include <QString>

namespace TLV_Common {

// One setting of an option set: group and key in the settings store, a
// default, the current value and a dirty flag. Subclasses hold the value and
// know how to read it from and write it to the store.
class TLV_COMMON_EXPORT CGenericOption : public QObject
{
    Q_OBJECT

public:
    ~CGenericOption() override;

    virtual bool hasDefaultValue() const = 0;
    virtual void read(QSettings& settings) = 0;
    virtual void write(QSettings& settings) = 0;
    virtual void validate();

    bool isDirty() const;
    void setDirty();
    void setClean();

    QString group() const;
    QString key() const;
    // group, the platform's directory separator, key; slashes in native form.
    QString settingsId() const;

    // Orders by group + "." + key, case-sensitively.
    bool operator<(const CGenericOption& other) const;

protected:
    CGenericOption(const QString& group, const QString& key);

    // Makes 'group' the store's current group: closes the current group once
    // and opens 'group' when they differ. The option set opens "Options"
    // before the first option, so every key lands at group/key from the top.
    static void makeGroupCurrent(QSettings& settings, const QString& group);
    void makeGroupCurrent(QSettings& settings) const;

private:
    QString m_Group;
    QString m_Key;
    bool m_Dirty = true;
};

} // namespace TLV_Common
