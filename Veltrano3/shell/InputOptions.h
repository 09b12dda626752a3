/*
 * Declares the set of input bindings together with the questions the views ask about them. Views
 * pass a mouse event, or buttons and modifiers they kept themselves, to an isTrigger method, which
 * compares them with the current value of one option. The getters expose the same option objects,
 * so code that edits a binding through them changes what the tests answer. All options exist once
 * the constructor has returned, and the pointers are not reassigned by the members declared here.
 */
#pragma once

#include "TLV_Common/options/GenericInputOptions.h"

#include <QList>

class QMouseEvent;

namespace TLV_Common {
// Forward declarations suffice here because the inline getters just pass pointers on; code that
// calls methods of an option must include that option's own header.
class CGenericInputOption;
class CMouseInputOption;
} // namespace TLV_Common

// Mouse and keyboard bindings of the navigator and the vector editor
// ("InputOptions.ini"). The tests compare exactly: the buttons held (not the
// button that caused an event) and the modifiers must equal the binding's.
class CInputOptions : public TLV_Common::CGenericInputOptions
{
    Q_OBJECT

public:
    explicit CInputOptions(const QString& fileName, QObject* parent = nullptr);

    // Has no event form: the caller supplies the buttons, which lets it ask after the release,
    // when the event itself no longer reports the button.
    bool isTriggerContextMenu(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
    bool isTriggerSelectionFrame(const QMouseEvent* event) const;
    // The overload without an event serves callers that no longer have one, such as a drag that is
    // judged by the buttons and modifiers stored at its start.
    bool isTriggerSelectionFrame(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
    bool isTriggerExtendSelectionFrame(const QMouseEvent* event) const;
    bool isTriggerExtendSelectionFrame(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
    bool isTriggerToggleSelectionFrame(const QMouseEvent* event) const;
    bool isTriggerToggleSelectionFrame(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
    bool isTriggerSelect(const QMouseEvent* event) const;
    bool isTriggerSelect(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
    // From here to isTriggerEditMode there is just the event form, so these tests depend on the
    // buttons held at the time of the event.
    bool isTriggerSelectNextAtSamePos(const QMouseEvent* event) const;
    bool isTriggerExtendSelection(const QMouseEvent* event) const;
    bool isTriggerToggleSelection(const QMouseEvent* event) const;
    bool isTriggerDeselectAll(const QMouseEvent* event) const;
    bool isTriggerEditMode(const QMouseEvent* event) const;

    // True while every binding still has its default.
    bool isDefault() const;

    // The getters return the live option and not a copy of its value; the pointer is not const, so
    // a caller can change the binding through it even from a const CInputOptions.
    TLV_Common::CMouseInputOption* getTriggerContextMenu() const { return m_TriggerContextMenu; }
    TLV_Common::CMouseInputOption* getTriggerSelectionFrame() const { return m_TriggerSelectionFrame; }
    TLV_Common::CMouseInputOption* getTriggerExtendSelectionFrame() const { return m_TriggerExtendSelectionFrame; }
    TLV_Common::CMouseInputOption* getTriggerToggleSelectionFrame() const { return m_TriggerToggleSelectionFrame; }
    TLV_Common::CMouseInputOption* getTriggerSelect() const { return m_TriggerSelect; }
    TLV_Common::CMouseInputOption* getTriggerSelectNextAtSamePos() const { return m_TriggerSelectNextAtSamePos; }
    TLV_Common::CMouseInputOption* getTriggerExtendSelection() const { return m_TriggerExtendSelection; }
    TLV_Common::CMouseInputOption* getTriggerToggleSelection() const { return m_TriggerToggleSelection; }
    TLV_Common::CMouseInputOption* getTriggerDeselectAll() const { return m_TriggerDeselectAll; }
    TLV_Common::CMouseInputOption* getTriggerEditMode() const { return m_TriggerEditMode; }
    // This option and the three after it have the generic type, because they describe modifiers
    // held during an operation and not a mouse button. The matches helpers do not accept them.
    TLV_Common::CGenericInputOption* getPerform2DOperationCentered() const { return m_Perform2DOperationCentered; }
    TLV_Common::CGenericInputOption* getPerform2DOperationStepwise() const { return m_Perform2DOperationStepwise; }
    TLV_Common::CGenericInputOption* getPerform2DOperationOnSingleAxis() const
    {
        return m_Perform2DOperationOnSingleAxis;
    }
    TLV_Common::CGenericInputOption* getSkipFollowingNewNodes() const { return m_SkipFollowingNewNodes; }

protected:
    // False for a null binding or a null event.
    static bool matches(const TLV_Common::CMouseInputOption* binding, Qt::MouseButtons buttons,
                        Qt::KeyboardModifiers modifiers);
    // Static like its sibling, so it depends on nothing but its arguments; the event is read
    // during the call and not kept.
    static bool matches(const TLV_Common::CMouseInputOption* binding, const QMouseEvent* event);

private:

    // Raw pointers without initialisers: they are indeterminate until the constructor body assigns
    // them.
    TLV_Common::CMouseInputOption* m_TriggerContextMenu;
    TLV_Common::CMouseInputOption* m_TriggerSelectionFrame;
    TLV_Common::CMouseInputOption* m_TriggerExtendSelectionFrame;
    TLV_Common::CMouseInputOption* m_TriggerToggleSelectionFrame;
    TLV_Common::CMouseInputOption* m_TriggerSelect;
    TLV_Common::CMouseInputOption* m_TriggerSelectNextAtSamePos;
    TLV_Common::CMouseInputOption* m_TriggerExtendSelection;
    TLV_Common::CMouseInputOption* m_TriggerToggleSelection;
    TLV_Common::CMouseInputOption* m_TriggerDeselectAll;
    TLV_Common::CMouseInputOption* m_TriggerEditMode;
    TLV_Common::CGenericInputOption* m_Perform2DOperationCentered;
    TLV_Common::CGenericInputOption* m_Perform2DOperationStepwise;
    TLV_Common::CGenericInputOption* m_Perform2DOperationOnSingleAxis;
    TLV_Common::CGenericInputOption* m_SkipFollowingNewNodes;
    // The 14 bindings in the order of their creation.
    QList<TLV_Common::CGenericInputOption*> m_Bindings;
};
