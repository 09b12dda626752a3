// The raw-lines node's transformations: the manipulators' results, the
// "Edit properties" and "Add offset" dialogs and the pen number. What the
// operator sees and types is in world millimetres; the model receives
// P⁻¹ · R · P with P the parent's world matrix.
#include "Veltrano3/scene/RawLinesSceneNode.h"

#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "Vectane/document/RawLines.h"
#include "Veltrano3/editor/VertexPropertyEditor.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/RawLinesSceneNodeHelpers.h"
#include "Veltrano3/widgets/DoubleLineEdit.h"
#include "Veltrano3/widgets/IntLineEdit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLayout>
#include <QPointer>
#include <QWindow>

#include <cmath>
#include <memory>

namespace {

// An absolute tolerance, used for matrix elements and for node coordinates alike. It equals the
// gap between 1.0 and the next larger float, so for coordinates of magnitude 2 and more, where
// neighbouring floats lie further apart, the comparison amounts to exact equality.
constexpr float FloatEpsilon = 1.1920929e-7f;

// The dialog frame of "Edit properties" and "Add offset": the vertex form
// with OK and Cancel below its fields.
std::unique_ptr<QDialog> makeVertexDialog(const char* title, CVertexPropertyEditor*& editor)
{
    // The caller owns the dialog through the returned pointer. The form handed out in `editor` is
    // a child of the dialog and dies with it, so that pointer must not be used after the dialog
    // has been reset.
    auto dialog = std::make_unique<QDialog>(QApplication::activeWindow());
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog->setWindowTitle(translated(title));
    editor = new CVertexPropertyEditor(dialog.get());
    editor->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, editor);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    // The buttons join the form's own layout, so the form must already have one when its
    // constructor returns.
    editor->layout()->addWidget(buttons);
    auto* grid = new QGridLayout(dialog.get());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(editor, 0, 0);
    return dialog;
}

// Looks at the off-diagonal elements of the upper 3x3 part, so translation and scale do not count.
// A quarter turn about z puts -1 and 1 off the diagonal and gives true; scale 2 with a shift of 10
// gives false. A half turn about z also gives false, because it leaves a diagonal matrix that
// works like a mirroring scale.
bool holdsRotationOrShear(const QMatrix4x4& matrix)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != column && std::fabs(matrix(row, column)) > FloatEpsilon)
                return true;
    return false;
}

QMatrix4x4 translation(float x, float y, float z)
{
    QMatrix4x4 matrix;
    matrix.translate(x, y, z);
    return matrix;
}

} // namespace

// ------------------------------------------------------------------ model calls

bool CRawLinesSceneNode::transformPointsInNode(const QList<uint>& points, const QMatrix4x4& nodeTransformation)
{
    // The model takes the upper three rows: the linear part and the translation.
    Vectane::TTransform transform;
    // The fourth row is dropped, so the matrix must be affine; a perspective part would be lost
    // without notice.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            transform(row, column) = nodeTransformation(row, column);
    // Changes the model but commits nothing. A caller has to follow success with commitRawLines
    // and failure with reportFailedCall, which drops a partly made change.
    return m_rawLines->transformPoints(std::vector<uint32_t>(points.begin(), points.end()), transform);
}

// The shared end of the four manipulator operations: one model call, then one commit and thus one
// undo step. It dereferences m_rawLines unchecked, so callers test it first.
bool CRawLinesSceneNode::transformSelection(const QList<uint>& points, const QMatrix4x4& worldTransformation,
                                            const char* operation, const QString& description)
{
    const QMatrix4x4 parentMatrix = parentWorldMatrix();
    // Read from right to left: node to world, the change in world millimetres, and back to the
    // node. With a parent scale of 2, a world shift of 10 takes x to 2x, then 2x + 10, then x + 5,
    // so the stored point moves by 5.
    if (!transformPointsInNode(points, inverseParentWorldMatrix() * worldTransformation * parentMatrix)) {
        reportFailedCall(operation, "CRawLines::transformPoints");
        return false;
    }
    commitRawLines(description);
    return true;
}

// ------------------------------------------------------------------ manipulators

void CRawLinesSceneNode::process_manipulatorPerformTranslate(QVector3D offset)
{
    // The manipulator's signal counts only while the node is editing; the model exists just for
    // that time and is used below without another check.
    if (!m_editing || !m_rawLines)
        return;
    // Held until the method returns, so it spans both the transformation and the commit.
    TLV_Common::CActivityGuard busy(backgroundActivity());
    const QList<uint> selection = selectedVertexList();
    if (selection.isEmpty())
        return;
    // The description's values go into a single arg call. Chained calls would also replace a "%2"
    // that happens to be part of the node's name.
    transformSelection(selection, translation(offset.x(), offset.y(), 0.0f),
                       "process_manipulatorPerformTranslate",
                       QCoreApplication::translate("CRawLinesSceneNode",
                                                   "translate the current selection of the node %1 by (x=%2, y=%3) mm.")
                           .arg(jobNodeFullName(), formatNumber(offset.x()), formatNumber(offset.y())));
}

void CRawLinesSceneNode::process_manipulatorPerformRotate(float angle, QVector3D rotationCenter)
{
    if (!m_editing || !m_rawLines)
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    const QList<uint> selection = selectedVertexList();
    if (selection.isEmpty())
        return;
    // Each call multiplies on the right, so a point meets the steps in reverse: centre to the
    // origin, turn, and back. With 90° around (10, 0), the point (12, 0) becomes (2, 0), then (0,
    // 2), then (10, 2).
    QMatrix4x4 rotation = translation(rotationCenter.x(), rotationCenter.y(), 0.0f);
    rotation.rotate(angle, 0.0f, 0.0f, 1.0f);
    rotation.translate(-rotationCenter.x(), -rotationCenter.y(), 0.0f);
    transformSelection(
        selection, rotation, "process_manipulatorPerformRotate",
        QCoreApplication::translate(
            "CRawLinesSceneNode",
            "rotate the current selection of the node %1 by %2° around the position (x=%3, y=%4) mm.")
            .arg(jobNodeFullName(), formatNumber(angle), formatNumber(rotationCenter.x()),
                 formatNumber(rotationCenter.y())));
}

void CRawLinesSceneNode::process_manipulatorPerformScale(QVector3D scale, QVector3D origin)
{
    if (!m_editing || !m_rawLines)
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    const QList<uint> selection = selectedVertexList();
    if (selection.isEmpty())
        return;
    // Same order as in the rotation, so the origin stays fixed. With a factor of 2 and the origin
    // at x = 10, a point at x = 13 goes to 3, 6 and finally 16. The z factor stays 1.
    QMatrix4x4 scaling = translation(origin.x(), origin.y(), 0.0f);
    scaling.scale(scale.x(), scale.y(), 1.0f);
    scaling.translate(-origin.x(), -origin.y(), 0.0f);
    transformSelection(
        selection, scaling, "process_manipulatorPerformScale",
        QCoreApplication::translate(
            "CRawLinesSceneNode",
            "scale the current selection of the node %1 by (x=%2, y=%3) relative to the position (x=%4, y=%5) mm.")
            .arg(jobNodeFullName(), formatNumber(scale.x()), formatNumber(scale.y()), formatNumber(origin.x()),
                 formatNumber(origin.y())));
}

void CRawLinesSceneNode::process_manipulatorPerformSlant(QVector3D slantFactors, QVector3D slantOrigin)
{
    if (!m_editing || !m_rawLines)
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    const QList<uint> selection = selectedVertexList();
    if (selection.isEmpty())
        return;
    // Starts as identity, so x becomes x + fx * y and y becomes y + fy * x, both computed from the
    // unslanted coordinates. The factors are slopes, not angles: with fx = 0.5, fy = 0 and the
    // origin at (0, 10), the point (4, 14) lies 4 above the origin and moves to (6, 14).
    QMatrix4x4 slant;
    slant(0, 1) = slantFactors.x();
    slant(1, 0) = slantFactors.y();
    const QMatrix4x4 slanting = translation(slantOrigin.x(), slantOrigin.y(), 0.0f) * slant
        * translation(-slantOrigin.x(), -slantOrigin.y(), 0.0f);
    transformSelection(
        selection, slanting, "process_manipulatorPerformSlant",
        QCoreApplication::translate(
            "CRawLinesSceneNode",
            "slant the current selection of the node %1 by (x=%2, y=%3) relative to the position (x=%4, y=%5) mm.")
            .arg(jobNodeFullName(), formatNumber(slantFactors.x()), formatNumber(slantFactors.y()),
                 formatNumber(slantOrigin.x()), formatNumber(slantOrigin.y())));
}

// ------------------------------------------------------------------ edit properties

void CRawLinesSceneNode::editSelection()
{
    // May be null here; canEdit checks the component before the pointer is used.
    CExtendedComponentSceneNode* geometry = geometryComponent();
    if (!canEdit())
        return;
    QList<uint> points = selectedVertexList();
    // Without a selection the first vertex under the mouse is edited. The selection itself is left
    // as it is.
    if (points.isEmpty()) {
        const QList<uint> picked = pickAtMouse();
        if (picked.isEmpty())
            return;
        points = {picked.first()};
    }
    // The selection holds opcode indices, which serve as vertex indices too. An index beyond the
    // shown geometry ends the operation before vertexAt is asked for it.
    for (uint point : points) {
        if (point >= geometry->vertexCount())
            return;
    }
    // Taken before the dialog opens and moves the focus. The QPointer turns null if the object is
    // destroyed meanwhile, and restoreFocus then just closes the dialog.
    QPointer<QObject> focus = QGuiApplication::focusObject();

    const QMatrix4x4 parentMatrix = parentWorldMatrix();
    const QMatrix4x4 inverse = inverseParentWorldMatrix();
    // Several points are edited axis by axis, which works only while a world axis depends on a
    // single node axis. A single vertex is mapped through the whole matrix and needs no such
    // limit.
    if (points.size() > 1 && holdsRotationOrShear(parentMatrix)) {
        for (int row = 0; row < 4; ++row)
            qDebug() << parentMatrix.row(row);
        CToast::showToast(QCoreApplication::translate("CRawLinesSceneNode",
                                                      "If the transformation of the parent node contains \n"
                                     "                         a rotation and/or a shear only single vertices \n"
                                     "                         can be edited at the moment. \n"
                                     "                         Select a single vertex and try again."));
        return;
    }

    CVertexPropertyEditor* editor = nullptr;
    std::unique_ptr<QDialog> dialog = makeVertexDialog(QT_TRANSLATE_NOOP("CRawLinesSceneNode", "Edit properties"), editor);
    // The dialog goes first: its window must not take the focus back.
    auto restoreFocus = [&focus, &dialog] {
        // This destroys the form and its fields as well, so restoreFocus must come after the last
        // read of a field.
        dialog.reset();
        // The focus object can be a widget or a bare window, and each is activated in its own way.
        // A null pointer fails both casts.
        if (auto* widget = qobject_cast<QWidget*>(focus.data())) {
            widget->activateWindow();
            widget->setFocus(Qt::OtherFocusReason);
        } else if (auto* window = qobject_cast<QWindow*>(focus.data())) {
            window->requestActivate();
        }
    };

    // The values shown: the common world coordinates and the common pen.
    const QVector3D first = geometry->vertexAt(int(points.first()));
    const int firstPen = int(geometry->customVertexAt(int(points.first())).x());
    bool sharedX = true, sharedY = true, sharedZ = true, sharedPen = true;
    // Compares every point with the first one in node coordinates. That suffices for the world
    // values, since several points get here only under a parent without rotation or shear.
    for (uint point : points) {
        const QVector3D position = geometry->vertexAt(int(point));
        sharedX = sharedX && std::fabs(position.x() - first.x()) <= FloatEpsilon;
        sharedY = sharedY && std::fabs(position.y() - first.y()) <= FloatEpsilon;
        sharedZ = sharedZ && std::fabs(position.z() - first.z()) <= FloatEpsilon;
        sharedPen = sharedPen && int(geometry->customVertexAt(int(point)).x()) == firstPen;
    }
    // An empty field has a meaning: on opening it stands for differing values, and after OK it
    // leaves that property unchanged.
    editor->dle_xPosition->clear();
    editor->dle_yPosition->clear();
    editor->dle_zPosition->clear();
    editor->ile_penId->clear();
    if (points.size() == 1) {
        const QVector3D world = parentMatrix.map(first);
        editor->dle_xPosition->setText(formatNumber(world.x()));
        editor->dle_yPosition->setText(formatNumber(world.y()));
        editor->dle_zPosition->setText(formatNumber(world.z()));
    } else {
        // The zeros for the other two axes do no harm, because the parent's linear part is
        // diagonal in this branch. With scale 2 and shift 10, a shared x of 3 is shown as 16.
        if (sharedX)
            editor->dle_xPosition->setText(formatNumber(parentMatrix.map(QVector3D(first.x(), 0, 0)).x()));
        if (sharedY)
            editor->dle_yPosition->setText(formatNumber(parentMatrix.map(QVector3D(0, first.y(), 0)).y()));
        if (sharedZ)
            editor->dle_zPosition->setText(formatNumber(parentMatrix.map(QVector3D(0, 0, first.z())).z()));
    }
    // 65535 is the pen that setPenId stores for an entry of -1; it is shown as an empty field, not
    // as a number.
    if (sharedPen && firstPen != 65535)
        editor->ile_penId->setText(QString::number(firstPen));

    editor->dle_xPosition->setFocus();
    const int answer = dialog->exec();
    // The dialog's event loop may have ended edit mode or replaced the model.
    if (answer != QDialog::Accepted || !canEdit()) {
        restoreFocus();
        return;
    }
    TLV_Common::CActivityGuard busy(backgroundActivity());
    // Telling an empty or relative entry apart needs these concrete field classes. If a cast
    // fails, the edit ends before the model is touched.
    auto* xField = qobject_cast<CDoubleLineEdit*>(editor->dle_xPosition);
    auto* yField = qobject_cast<CDoubleLineEdit*>(editor->dle_yPosition);
    auto* zField = qobject_cast<CDoubleLineEdit*>(editor->dle_zPosition);
    auto* penField = qobject_cast<CIntLineEdit*>(editor->ile_penId);
    if (!xField || !yField || !zField || !penField) {
        restoreFocus();
        return;
    }
    CDoubleLineEdit* fields[3] = {xField, yField, zField};

    QMatrix4x4 transformation;
    if (points.size() == 1) {
        // Starts from the vertex's full world position, so an axis whose field is empty keeps its
        // world value even under a rotated parent.
        QVector3D world = parentMatrix.map(geometry->vertexAt(int(points.first())));
        for (int axis = 0; axis < 3; ++axis) {
            if (fields[axis]->isEmpty())
                continue;
            const float value = float(fields[axis]->getValue());
            // With the vertex at 20, a relative entry of 5 gives 25 and an absolute entry of 5
            // gives 5.
            world[axis] = fields[axis]->isRelative() ? world[axis] + value : value;
        }
        const QVector3D target = inverse.map(world);
        // The linear part is zero, so the matrix sends whatever it is given to the target. That is
        // right for one point only; several would collapse into one.
        transformation = QMatrix4x4(0, 0, 0, target.x(), 0, 0, 0, target.y(), 0, 0, 0, target.z(), 0, 0, 0, 1);
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            if (fields[axis]->isEmpty())
                continue;
            const float value = float(fields[axis]->getValue());
            QMatrix4x4 axisMatrix;
            // A relative entry shifts all points alike and scales with the inverse's diagonal
            // element, leaving the parent's translation out: under scale 2, an entry of 10 moves
            // the points by 5.
            if (fields[axis]->isRelative()) {
                QVector3D offset;
                offset[axis] = value * inverse(axis, axis);
                axisMatrix.translate(offset);
            } else {
                QVector3D worldValue;
                worldValue[axis] = value;
                // The row replaces the coordinate with a constant for all points. Here the
                // parent's translation counts: with scale 2 and shift 10, an entry of 16 becomes
                // (16 - 10) / 2 = 3.
                QVector4D row(0, 0, 0, inverse.map(worldValue)[axis]);
                axisMatrix.setRow(axis, row);
            }
            // The order of the factors does not matter, as each matrix alters just the row of its
            // own axis. With all three fields empty the product stays the identity.
            transformation = transformation * axisMatrix;
        }
    }
    // Position and pen are both changed in the model before the one commit below, so they form a
    // single undo step.
    if (!transformPointsInNode(points, transformation)) {
        reportFailedCall("rawlinesEditSelection", "CRawLines::transformPoints");
        restoreFocus();
        return;
    }
    if (!penField->isEmpty()
        && !m_rawLines->changePen(std::vector<uint32_t>(points.begin(), points.end()),
                                  uint16_t(penField->getValue()))) {
        // The points have already been moved in the model by now; the report discards that too, so
        // a refused pen leaves no half-made edit.
        reportFailedCall("rawlinesEditSelection", "CRawLines::changePen");
        restoreFocus();
        return;
    }
    commitRawLines(translated(QT_TRANSLATE_NOOP("CRawLinesSceneNode", "edit selected points of the node %1."))
                       .arg(jobNodeFullName()));
    restoreFocus();
}

// ------------------------------------------------------------------ add offset and pen

void CRawLinesSceneNode::addOffset()
{
    // Read here just to avoid opening a dialog with nothing to act on; the points that are changed
    // are read again after it closes.
    const QList<uint> points = selectedVertexList();
    if (points.isEmpty() || !m_rawLines)
        return;
    CVertexPropertyEditor* editor = nullptr;
    std::unique_ptr<QDialog> dialog = makeVertexDialog(QT_TRANSLATE_NOOP("CRawLinesSceneNode", "Add offset"), editor);
    // The form is shared with "Edit properties", but an offset has no pen, so that field and its
    // label are hidden.
    editor->ile_penId->hide();
    editor->lab_penId->hide();
    editor->dle_xPosition->clear();
    editor->dle_yPosition->clear();
    editor->dle_zPosition->clear();
    if (dialog->exec() != QDialog::Accepted || !canEdit())
        return;
    // The selection may have changed while the dialog's event loop ran, so the offset goes to the
    // vertices selected now.
    const QList<uint> current = selectedVertexList();
    if (current.isEmpty())
        return;
    // The typed offset is a world vector: the node sees it through the linear
    // part of P⁻¹, whatever rotation or scale the parents hold.
    const QVector3D worldOffset(float(editor->dle_xPosition->getValue()), float(editor->dle_yPosition->getValue()),
                                float(editor->dle_zPosition->getValue()));
    const QMatrix4x4 inverse = inverseParentWorldMatrix();
    // mapVector ignores the translation, as an offset requires. With scale 2 and shift 10, a typed
    // 4 becomes 2, where map would give (4 - 10) / 2 = -3. All points receive the same vector, so
    // a rotated parent is allowed here even for several points.
    const QVector3D nodeOffset = inverse.mapVector(worldOffset);
    if (!transformPointsInNode(current, translation(nodeOffset.x(), nodeOffset.y(), nodeOffset.z()))) {
        // The place names this dialog's own operation, so that the log points at
        // the dialog that failed rather than at "Edit properties".
        reportFailedCall("rawlinesAddOffset", "CRawLines::transformPoints");
        return;
    }
    commitRawLines(translated(QT_TRANSLATE_NOOP("CRawLinesSceneNode", "Add offset of selected points of the node %1."))
                       .arg(jobNodeFullName()));
}

void CRawLinesSceneNode::setPenId()
{
    if (selectedVertexList().isEmpty() || !m_rawLines)
        return;
    bool accepted = false;
    // Accepts -1 to 32 and starts at -1, whatever pens the selected points have.
    const int value = QInputDialog::getInt(nullptr, translated(QT_TRANSLATE_NOOP("CRawLinesSceneNode", "Enter Pen ID")),
                                           translated(QT_TRANSLATE_NOOP("CRawLinesSceneNode", "Pen ID")), -1, -1, 32,
                                           1, &accepted);
    if (!accepted || !canEdit())
        return;
    // Read again after the input dialog, for the same reason as in addOffset.
    const QList<uint> points = selectedVertexList();
    if (points.isEmpty())
        return;
    // The model's pen is an unsigned 16-bit number, so -1 is translated to 65535 explicitly, while
    // 0 to 32 pass unchanged.
    const uint16_t pen = value < 0 ? uint16_t(65535) : uint16_t(value);
    TLV_Common::CActivityGuard busy(backgroundActivity());
    if (!m_rawLines->changePen(std::vector<uint32_t>(points.begin(), points.end()), pen)) {
        reportFailedCall("rawlinesSetPenId", "CRawLines::changePen");
        return;
    }
    commitRawLines(translated(QT_TRANSLATE_NOOP("CRawLinesSceneNode", "Set pen ID of selected points of the node %1."))
                       .arg(jobNodeFullName()));
}
