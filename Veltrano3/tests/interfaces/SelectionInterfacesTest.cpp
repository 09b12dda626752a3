// The selection and manipulation interfaces as the view, the selection manager
// and the manipulators find them on an object: by identifier and by bare name.
#include "Veltrano3/interfaces/IDirectObjectManipulator.h"
#include "Veltrano3/interfaces/IEditableObject.h"
#include "Veltrano3/interfaces/IManipulableObject.h"
#include "Veltrano3/interfaces/IMarkableObject.h"
#include "Veltrano3/interfaces/ISelectableObject.h"
#include "Veltrano3/interfaces/ISelectionBoundsrect.h"
#include "Veltrano3/interfaces/ISelectionDetails.h"
#include "Veltrano3/interfaces/ISelectionFrameHandler.h"
#include "Veltrano3/interfaces/ISelectionModifier.h"
#include "Veltrano3/interfaces/ISelectionPermissions.h"

#include <QObject>
#include <QRectF>

#include <gtest/gtest.h>

namespace {

// One object behind all ten interfaces, so that a cast to any of them can be tried on the same
// instance. Q_INTERFACES makes moc answer to each interface's identifier; an interface left out
// there would still compile as a base class, but qobject_cast to it would give null. QObject has
// to stay the first base, as moc requires. Most methods are empty or return a constant; the few
// that keep state are the ones the tests call through a cast.
class CEverySelectionInterface : public QObject,
                                 public ISelectableObject,
                                 public IMarkableObject,
                                 public IManipulableObject,
                                 public ISelectionModifier,
                                 public ISelectionPermissions,
                                 public ISelectionDetails,
                                 public ISelectionBoundsrect,
                                 public ISelectionFrameHandler,
                                 public IDirectObjectManipulator,
                                 public IEditableObject
{
    Q_OBJECT
    Q_INTERFACES(ISelectableObject IMarkableObject IManipulableObject ISelectionModifier ISelectionPermissions
                     ISelectionDetails ISelectionBoundsrect ISelectionFrameHandler IDirectObjectManipulator
                         IEditableObject)

public:
    bool isSelected() override { return selected; }
    void setSelected(bool value) override { selected = value; }
    bool isNearRay(const CRay3D&, double) override { return false; }
    bool isOnSelection(const CRay3D&, double) override { return false; }
    bool isMarked() override { return false; }
    void setMarked(bool) override {}
    void setManipulator(CGenericManipulator*) override {}
    // Accepts a single mode, so the answer depends on the argument reaching this method.
    bool canManipulate(int mode) override { return mode == 1; }
    void resetSelection() override {}
    // The one modifier method with an effect: it sets the flag that isSelected() of another
    // interface reads.
    void selectAll() override { selected = true; }
    void deselectAll() override {}
    void invertSelection() override {}
    void selectNext() override {}
    void selectPrevious() override {}
    void deleteSelection() override {}
    bool canSelectAll() override { return true; }
    bool canDeselectAll() override { return false; }
    bool canInvertSelection() override { return false; }
    bool canSelectNext() override { return false; }
    bool canSelectPrevious() override { return false; }
    bool canDeleteSelection() override { return false; }
    // The four numbers here differ from one another, so a call that lands in the wrong method of
    // the interface gives a wrong value instead of passing by chance.
    int selectableCount() override { return 4; }
    int selectedCount() override { return 1; }
    int markedObjectCount() override { return 2; }
    int selectedObjectIndex() override { return 3; }
    bool isMarkedObjectSelected() override { return true; }
    bool selectionChangedOnPress() override { return false; }
    // Opposite corners whose midpoint is whole: (1+3)/2 = 2 and (2+4)/2 = 3, with z at 0. The test
    // can therefore compare the centre exactly.
    CBox3D selectionBounds() override { return CBox3D(QVector3D(1, 2, 0), QVector3D(3, 4, 0)); }
    void invalidateSelectionBounds() override {}
    void selectInRect(const QRectF&) override {}
    void deselectInRect(const QRectF&) override {}
    void extendInRect(const QRectF&) override {}
    void toggleInRect(const QRectF&) override {}
    void selectInFrustum(const CFrustum&) override {}
    void deselectInFrustum(const CFrustum&) override {}
    void extendInFrustum(const CFrustum&) override {}
    void toggleInFrustum(const CFrustum&) override {}
    bool isDirectManipulation() override { return direct; }
    void setDirectManipulation(bool value) override { direct = value; }
    QObject* directManipulationHandle() override { return this; }
    bool isEditing() override { return editing; }
    void setEditing(bool value) override { editing = value; }
    QList<int> getObjectsNearRay(const CRay3D&, double) override { return {}; }
    void updateObjectsNearRay(const CRay3D&, float) override {}
    void processMousePressEvent(QMouseEvent*, float, const CRay3D&) override {}
    void processMouseMoveEvent(QMouseEvent*) override {}
    void processMouseReleaseEvent(QMouseEvent*) override {}
    void processMouseDoubleClickEvent(QMouseEvent*) override {}

    // Public, so that a test can read on the object itself what it set through an interface
    // pointer.
    bool selected = false;
    bool direct = false;
    bool editing = false;
};

} // namespace

// moc compares the requested text with the identifiers from Q_INTERFACES and with the names of the
// base classes, and returns the matching part of the object.
TEST(SelectionInterfacesTest, EachIsFoundByIdentifierAndByBareName)
{
    CEverySelectionInterface object;
    // Has to name the same interfaces as the class above; one missing here would go unchecked.
    const char* const names[] = {"ISelectableObject",     "IMarkableObject",      "IManipulableObject",
                                 "ISelectionModifier",    "ISelectionPermissions", "ISelectionDetails",
                                 "ISelectionBoundsrect",  "ISelectionFrameHandler", "IDirectObjectManipulator",
                                 "IEditableObject"};
    for (const char* name : names) {
        // For the first name this gives "telvor.widgets.ISelectableObject/1.0".
        const QByteArray identifier = QByteArray("telvor.widgets.") + name + "/1.0";
        EXPECT_NE(nullptr, object.qt_metacast(identifier.constData())) << identifier.constData();
        // Each interface base sits at its own address within the object, so equal pointers show
        // that both spellings lead to the same interface, not merely to some part of the object.
        EXPECT_EQ(object.qt_metacast(identifier.constData()), object.qt_metacast(name)) << name;
    }
    // The version belongs to the identifier and the text is compared whole, so another version
    // finds nothing, although the object has the interface.
    EXPECT_EQ(nullptr, object.qt_metacast("telvor.widgets.ISelectionDetails/2.0"));
}

TEST(SelectionInterfacesTest, CallsReachTheImplementationThroughTheCast)
{
    CEverySelectionInterface object;
    // Through a QObject pointer the compiler knows nothing of the interfaces, so each cast below
    // has to be resolved at run time by identifier.
    QObject* plain = &object;

    auto* details = qobject_cast<ISelectionDetails*>(plain);
    // Stops the test here on a failed cast, before the pointer is used.
    ASSERT_NE(nullptr, details);
    EXPECT_EQ(4, details->selectableCount());
    EXPECT_EQ(1, details->selectedCount());
    EXPECT_EQ(2, details->markedObjectCount());
    EXPECT_EQ(3, details->selectedObjectIndex());
    EXPECT_TRUE(details->isMarkedObjectSelected());
    EXPECT_FALSE(details->selectionChangedOnPress());

    auto* bounds = qobject_cast<ISelectionBoundsrect*>(plain);
    ASSERT_NE(nullptr, bounds);
    EXPECT_EQ(QVector3D(2, 3, 0), bounds->selectionBounds().center());

    // The setter goes through the interface and the flag is read from the object, which shows that
    // the call reached this instance.
    qobject_cast<IDirectObjectManipulator*>(plain)->setDirectManipulation(true);
    EXPECT_TRUE(object.direct);
    qobject_cast<IEditableObject*>(plain)->setEditing(true);
    EXPECT_TRUE(object.editing);
    // Written through one interface and read through another: both casts have to lead to the same
    // object for the flag to be seen.
    qobject_cast<ISelectionModifier*>(plain)->selectAll();
    EXPECT_TRUE(qobject_cast<ISelectableObject*>(plain)->isSelected());
    EXPECT_TRUE(qobject_cast<IManipulableObject*>(plain)->canManipulate(1));
    EXPECT_TRUE(qobject_cast<ISelectionPermissions*>(plain)->canSelectAll());
}

#include "SelectionInterfacesTest.moc"
