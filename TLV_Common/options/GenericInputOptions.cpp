#include "TLV_Common/options/GenericInputOptions.h"

#include "TLV_Common/options/GenericInputOption.h"
#include "TLV_Common/options/KeyboardInputOption.h"
#include "TLV_Common/options/MouseInputOption.h"

namespace TLV_Common {

CGenericInputOptions::CGenericInputOptions(const QString& fileName, QObject* parent)
    : CApplicationOptions(fileName, parent)
{
}

CGenericInputOptions::CGenericInputOptions(QObject* parent) : CApplicationOptions(parent)
{
}

CGenericInputOptions::CGenericInputOptions(QSettings::Scope scope, QObject* parent)
    : CApplicationOptions(scope, parent)
{
}

CGenericInputOptions::CGenericInputOptions(QSettings::Scope scope, QSettings::Format format,
                                           QObject* parent)
    : CApplicationOptions(scope, format, parent)
{
}

CGenericInputOption* CGenericInputOptions::createGenericInputOption(const QString& group,
                                                                    const QString& key,
                                                                    Qt::KeyboardModifiers modifiers)
{
    return appendOption(new CGenericInputOption(group, key, modifiers));
}

CKeyboardInputOption* CGenericInputOptions::createKeyboardInputOption(
    const QString& group, const QString& key, Qt::Key keyCode, Qt::KeyboardModifiers modifiers)
{
    return appendOption(new CKeyboardInputOption(group, key, keyCode, modifiers));
}

CMouseInputOption* CGenericInputOptions::createMouseInputOption(const QString& group,
                                                                const QString& key,
                                                                Qt::MouseButtons buttons,
                                                                Qt::KeyboardModifiers modifiers)
{
    return appendOption(new CMouseInputOption(group, key, buttons, modifiers));
}

} // namespace TLV_Common
