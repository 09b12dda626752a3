#pragma once

#include <QtPlugin>

// Renews every translated text after a language change.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IUiTranslation
{
public:
    virtual void retranslateUi() = 0;

    virtual ~IUiTranslation() = default;
};

#define IUiTranslation_iid "telvor.widgets.IUiTranslation/1.0"
Q_DECLARE_INTERFACE(IUiTranslation, IUiTranslation_iid)
