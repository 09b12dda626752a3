#pragma once

#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QtPlugin>

// A page of the preferences dialog. A base with data: the page fills name,
// category and keywords in its constructor and implements apply,
// checkModified and restoreDefaults. The operations keep their order (the
// contract with plug-ins).
class IPreferencesWidget
{
public:
    virtual ~IPreferencesWidget() = default;

    virtual void setName(const QString& name) { m_Name = name; }
    virtual void setCategory(const QString& category) { m_Category = category; }
    virtual void setIndex(int index) { m_Index = index; }
    virtual const QString& name() const { return m_Name; }
    virtual const QString& category() const { return m_Category; }
    virtual int index() const { return m_Index; }
    virtual const QStringList& keywords() { return m_Keywords; }
    // Writes the controls into the options and runs the page's side effects.
    virtual void apply() = 0;
    // True when the filter occurs literally, ignoring case, in a keyword.
    virtual bool matches(const QString& filter) const
    {
        const QRegExp expression(filter, Qt::CaseInsensitive, QRegExp::FixedString);
        for (const QString& keyword : m_Keywords)
            if (expression.indexIn(keyword) >= 0)
                return true;
        return false;
    }
    // Compares the controls with the stored options; the result is kept in
    // the modified flag.
    virtual bool checkModified() = 0;
    // Puts the defaults into the controls without writing any option.
    virtual void restoreDefaults() = 0;
    virtual void setRestartRequired(bool required) { m_RestartRequired = required; }
    virtual bool isRestartRequired() const { return m_RestartRequired; }

    bool isModified() const { return m_Modified; }

protected:
    bool m_RestartRequired = false;
    int m_Index = 0;
    QString m_Name = QStringLiteral("Default");
    QString m_Category = QStringLiteral("Default");
    QStringList m_Keywords;
    bool m_Modified = false;
};

#define IPreferencesWidget_iid "telvor.widgets.IPreferencesWidget/1.0"
Q_DECLARE_INTERFACE(IPreferencesWidget, IPreferencesWidget_iid)
