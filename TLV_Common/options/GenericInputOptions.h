#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/options/ApplicationOptions.h"

#include <Qt>

namespace TLV_Common {

class CGenericInputOption;
class CKeyboardInputOption;
class CMouseInputOption;

// An option set of input triggers, usually kept in an INI file of its own.
class TLV_COMMON_EXPORT CGenericInputOptions : public CApplicationOptions
{
    Q_OBJECT

public:
    explicit CGenericInputOptions(const QString& fileName, QObject* parent = nullptr);
    explicit CGenericInputOptions(QObject* parent = nullptr);
    explicit CGenericInputOptions(QSettings::Scope scope, QObject* parent = nullptr);
    CGenericInputOptions(QSettings::Scope scope, QSettings::Format format, QObject* parent = nullptr);

    CGenericInputOption* createGenericInputOption(const QString& group, const QString& key,
                                                  Qt::KeyboardModifiers modifiers);
    CKeyboardInputOption* createKeyboardInputOption(const QString& group, const QString& key,
                                                    Qt::Key keyCode, Qt::KeyboardModifiers modifiers);
    CMouseInputOption* createMouseInputOption(const QString& group, const QString& key,
                                              Qt::MouseButtons buttons,
                                              Qt::KeyboardModifiers modifiers);
};

} // namespace TLV_Common
