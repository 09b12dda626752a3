/*
 * Defines the default mouse and modifier bindings and answers whether a given input equals one of
 * them. The constructor creates the options and collects them in one list, which isDefault later
 * walks. Each isTrigger method hands its own option to matches, where the event form unpacks the
 * event and calls the form that compares buttons and modifiers. The tests keep no state between
 * calls and read the option's present value, so a changed binding applies to the next input.
 */
#include "Veltrano3/shell/InputOptions.h"

#include "TLV_Common/options/GenericInputOption.h"
#include "TLV_Common/options/MouseInputOption.h"

#include <QMouseEvent>

#include <algorithm>

using TLV_Common::CGenericInputOption;
using TLV_Common::CMouseInputOption;

namespace {

// These group names are objects with static initialisation, so a CInputOptions must not be
// constructed during the static initialisation of another source file.
const QString Veltrano = QStringLiteral("Veltrano");
const QString VectorEditor = QStringLiteral("VectorEditor");
const QString Navigator = QStringLiteral("Navigator");

} // namespace

// The option pointers are assigned here in the body, not in the initialiser list; none of the
// tests or getters may be used before the body has finished.
CInputOptions::CInputOptions(const QString& fileName, QObject* parent)
    : CGenericInputOptions(fileName, parent)
{
    m_TriggerContextMenu = createMouseInputOption(Veltrano, QStringLiteral("TriggerContextMenu"), Qt::RightButton,
                                                  Qt::NoModifier);
    // Several defaults are equal on purpose of use: TriggerSelectionFrame, TriggerSelect and
    // TriggerDeselectAll are all the left button without modifiers. One click therefore satisfies
    // all three tests, and the caller has to choose by context, for example by what lies under the
    // cursor.
    m_TriggerSelectionFrame = createMouseInputOption(VectorEditor, QStringLiteral("TriggerSelectionFrame"),
                                                     Qt::LeftButton, Qt::NoModifier);
    m_TriggerExtendSelectionFrame = createMouseInputOption(
        VectorEditor, QStringLiteral("TriggerExtendSelectionFrame"), Qt::LeftButton, Qt::ShiftModifier);
    m_TriggerToggleSelectionFrame = createMouseInputOption(
        VectorEditor, QStringLiteral("TriggerToggleSelectionFrame"), Qt::LeftButton, Qt::ControlModifier);
    m_TriggerSelect =
        createMouseInputOption(VectorEditor, QStringLiteral("TriggerSelect"), Qt::LeftButton, Qt::NoModifier);
    m_TriggerSelectNextAtSamePos = createMouseInputOption(
        VectorEditor, QStringLiteral("TriggerSelectNextAtSamePos"), Qt::LeftButton, Qt::AltModifier);
    m_TriggerExtendSelection = createMouseInputOption(VectorEditor, QStringLiteral("TriggerExtendSelection"),
                                                      Qt::LeftButton, Qt::ShiftModifier);
    m_TriggerToggleSelection = createMouseInputOption(VectorEditor, QStringLiteral("TriggerToggleSelection"),
                                                      Qt::LeftButton, Qt::ControlModifier);
    m_TriggerDeselectAll = createMouseInputOption(VectorEditor, QStringLiteral("TriggerDeselectAll"),
                                                  Qt::LeftButton, Qt::NoModifier);
    // Control and Alt together do not collide with the toggle bindings (Control) or
    // TriggerSelectNextAtSamePos (Alt), because modifiers are compared for equality and not as a
    // subset.
    m_TriggerEditMode = createMouseInputOption(VectorEditor, QStringLiteral("TriggerEditMode"), Qt::LeftButton,
                                               Qt::ControlModifier | Qt::AltModifier);
    // From here on the options hold modifiers without a button. This class has no test method for
    // them; callers fetch the option through its getter and evaluate it themselves.
    m_Perform2DOperationCentered =
        createGenericInputOption(VectorEditor, QStringLiteral("Perform2DOperationCentered"), Qt::ShiftModifier);
    m_Perform2DOperationStepwise =
        createGenericInputOption(VectorEditor, QStringLiteral("Perform2DOperationStepwise"), Qt::ControlModifier);
    // Shares the Control default with Perform2DOperationStepwise, so with default settings both
    // apply while Control is held.
    m_Perform2DOperationOnSingleAxis = createGenericInputOption(
        VectorEditor, QStringLiteral("Perform2DOperationOnSingleAxis"), Qt::ControlModifier);
    m_SkipFollowingNewNodes =
        createGenericInputOption(Navigator, QStringLiteral("SkipFollowingNewNodes"), Qt::AltModifier);

    // isDefault sees nothing but this list. A binding that is created above but not added here
    // could be changed by the user while isDefault still reports true.
    m_Bindings = {m_TriggerContextMenu,         m_TriggerSelectionFrame,      m_TriggerExtendSelectionFrame,
                  m_TriggerToggleSelectionFrame, m_TriggerSelect,              m_TriggerSelectNextAtSamePos,
                  m_TriggerExtendSelection,      m_TriggerToggleSelection,     m_TriggerDeselectAll,
                  m_TriggerEditMode,             m_Perform2DOperationCentered, m_Perform2DOperationStepwise,
                  m_Perform2DOperationOnSingleAxis, m_SkipFollowingNewNodes};
}

bool CInputOptions::matches(const CMouseInputOption* binding, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers modifiers)
{
    // Equality of the whole sets: for a binding of left button plus Shift, holding left and right
    // with Shift fails, and so does left with Shift and Control. The null test must stay first, as
    // the other two operands dereference the binding.
    return binding && buttons == binding->buttons() && modifiers == binding->modifiers();
}

bool CInputOptions::matches(const CMouseInputOption* binding, const QMouseEvent* event)
{
    // buttons() is the state after the event. Pressing left reports left, but releasing it reports
    // no button, so a release event does not match a left-button binding; callers that decide on
    // release need the overload with the buttons they remembered from the press.
    return event && matches(binding, event->buttons(), event->modifiers());
}

bool CInputOptions::isTriggerContextMenu(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const
{
    return matches(m_TriggerContextMenu, buttons, modifiers);
}

bool CInputOptions::isTriggerSelectionFrame(const QMouseEvent* event) const
{
    return matches(m_TriggerSelectionFrame, event);
}

bool CInputOptions::isTriggerSelectionFrame(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const
{
    return matches(m_TriggerSelectionFrame, buttons, modifiers);
}

bool CInputOptions::isTriggerExtendSelectionFrame(const QMouseEvent* event) const
{
    return matches(m_TriggerExtendSelectionFrame, event);
}

bool CInputOptions::isTriggerExtendSelectionFrame(Qt::MouseButtons buttons,
                                                  Qt::KeyboardModifiers modifiers) const
{
    return matches(m_TriggerExtendSelectionFrame, buttons, modifiers);
}

bool CInputOptions::isTriggerToggleSelectionFrame(const QMouseEvent* event) const
{
    return matches(m_TriggerToggleSelectionFrame, event);
}

bool CInputOptions::isTriggerToggleSelectionFrame(Qt::MouseButtons buttons,
                                                  Qt::KeyboardModifiers modifiers) const
{
    return matches(m_TriggerToggleSelectionFrame, buttons, modifiers);
}

bool CInputOptions::isTriggerSelect(const QMouseEvent* event) const
{
    return matches(m_TriggerSelect, event);
}

bool CInputOptions::isTriggerSelect(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const
{
    return matches(m_TriggerSelect, buttons, modifiers);
}

bool CInputOptions::isTriggerSelectNextAtSamePos(const QMouseEvent* event) const
{
    return matches(m_TriggerSelectNextAtSamePos, event);
}

bool CInputOptions::isTriggerExtendSelection(const QMouseEvent* event) const
{
    return matches(m_TriggerExtendSelection, event);
}

bool CInputOptions::isTriggerToggleSelection(const QMouseEvent* event) const
{
    return matches(m_TriggerToggleSelection, event);
}

bool CInputOptions::isTriggerDeselectAll(const QMouseEvent* event) const
{
    return matches(m_TriggerDeselectAll, event);
}

bool CInputOptions::isTriggerEditMode(const QMouseEvent* event) const
{
    return matches(m_TriggerEditMode, event);
}

bool CInputOptions::isDefault() const
{
    // Stops at the first changed binding. The entries are dereferenced without a test, so the list
    // must not contain null.
    return std::all_of(m_Bindings.cbegin(), m_Bindings.cend(),
                       [](const CGenericInputOption* binding) { return binding->hasDefaultValue(); });
}
