/*
 * Keeps a list of names in which index 0 is the latest. A single name goes to the front, and an
 * older entry for it is removed. Lists and other stacks go through appendNames(), which puts them
 * behind the existing names in their given order. Listeners learn of changes through hasChanged,
 * emitted after trimming, so they see the final list.
 */
#include "TLV_Common/helpers/MRUNameStack.h"

#include <QDebug>

#include <algorithm>

namespace TLV_Common {

CMRUNameStack::CMRUNameStack(int maxLength, QObject* parent)
    : QObject(parent)
    , m_maxLength(maxLength)
{
}

CMRUNameStack::~CMRUNameStack() = default;

CMRUNameStack& CMRUNameStack::operator<<(const QString& name)
{
    qDebug().noquote() << QStringLiteral("MLRUNameStack << %1").arg(name);

    if (m_names.isEmpty()) {
        m_names.append(name);
        applyMaxLength();
        emit hasChanged();
        return *this;
    }

    const int found = m_names.indexOf(name);
    // The name is already in front, so nothing changes and no signal is sent.
    if (found == 0)
        return *this;
    if (found > 0)
        m_names.remove(found);
    // With A, B, C stored, adding C finds it at 2, removes it and gives C, A, B. Adding D instead
    // gives D, A, B, C, and a maximum of 3 then drops C.
    m_names.prepend(name);
    applyMaxLength();
    emit hasChanged();
    return *this;
}

CMRUNameStack& CMRUNameStack::operator<<(const QStringList& names)
{
    appendNames(names.toVector());
    return *this;
}

CMRUNameStack& CMRUNameStack::operator<<(const CMRUNameStack& other)
{
    // Copy first: the other stack may be this one.
    const QVector<QString> names = other.m_names;
    appendNames(names);
    return *this;
}

void CMRUNameStack::appendNames(const QVector<QString>& names)
{
    const int take = std::max(0, std::min(names.size(), m_maxLength));
    for (int i = 0; i < take; ++i)
        m_names.append(names.at(i));
    applyMaxLength();
    emit hasChanged();
}

QString CMRUNameStack::at(int index) const
{
    // An out-of-range index gives a null string, so callers need not check count() first.
    if (index < 0 || index >= m_names.size())
        return QString();
    return m_names.at(index);
}

int CMRUNameStack::count() const
{
    return m_names.size();
}

void CMRUNameStack::clear()
{
    if (m_names.isEmpty())
        return;
    m_names.clear();
    emit hasChanged();
}

void CMRUNameStack::applyMaxLength()
{
    if (m_maxLength < 1)
        return;
    // Trimming from the back drops the least recent names.
    while (m_names.size() > m_maxLength)
        m_names.removeLast();
}

} // namespace TLV_Common
