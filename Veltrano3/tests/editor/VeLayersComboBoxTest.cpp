// The main window's layer chooser as a user meets it, against real vector
// editor views: its caption, the rows of its drop-down, their check boxes
// and icons, switching a layer with a click and views that go away.
#include "Veltrano3/editor/VeLayersComboBox.h"
#include "Veltrano3/editor/VeLayersListContainer.h"
#include "Veltrano3/editor/VeLayersListModel.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssSceneManager.h"

#include <QImage>
#include <QListView>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The check box of a row, where a click toggles it.
QPoint checkBoxOf(QListView* list, int row)
{
    // The style, not a fixed offset, says where the indicator sits, so the helper works under any
    // platform style. The option has to carry the list's state and the row's rectangle first, as
    // the style lays the item out inside that rectangle.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(list->model()->index(row, 0));
    // The parts named here decide the layout: without HasCheckIndicator the style reserves no room
    // for a check box and the centre below would point nowhere useful.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                      QStyleOptionViewItem::HasDecoration;
    // visualRect() is in viewport coordinates and so is this centre, which is why the tests click
    // on list->viewport() and not on the list itself.
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

// Cuts the 11 by 11 pixels around the check box's centre, so two pictures of one row can be
// compared for equality. A centre of (12, 9) gives x 7 to 17 and y 4 to 14, which leaves the name
// and the icon out of the comparison.
QImage checkBoxPicture(QListView* list, int row)
{
    const QPoint centre = checkBoxOf(list, row);
    list->viewport()->repaint();
    return list->viewport()->grab(QRect(centre - QPoint(5, 5), QSize(11, 11))).toImage();
}

// A signal-stream layer without samples in the view.
CTssCartesianSampleSceneNode* addSampleLayer(CVectorEditorViewWidget& view)
{
    auto* samples = new CTssCartesianSampleSceneNode(view.layerById(QStringLiteral("TssData")), &view, nullptr, 3,
                                                    QStringLiteral("Cartesian_Position"), QString());
    // Emitted by hand once the node is constructed, so that whoever listens to the scene manager
    // finds the new node already in place.
    emit view.tssSceneManager()->tssSceneNodesChanged();
    return samples;
}

// The views are locals of the test bodies while the box is a member, so each view dies before the
// box does. Every test therefore also ends with a box that outlives the view it was given.
class VeLayersComboBoxTest : public ::testing::Test
{
protected:
    // The box is shown with a known size because the tests compare the popup's position with the
    // box's place on the screen.
    VeLayersComboBoxTest()
    {
        box.setEnabled(true);
        box.resize(120, box.sizeHint().height());
        box.show();
    }

    // Opens the drop-down afresh and returns its list.
    QListView* open()
    {
        // Hiding first makes showPopup() a real opening even when the list is still up from an
        // earlier call; changes to the layers are picked up on that path.
        box.hidePopup();
        box.showPopup();
        // An EXPECT, since gtest's fatal assertions need a function returning void. The pointer is
        // checked before isVisible(), so a missing container is reported and not dereferenced.
        EXPECT_TRUE(box.popupContainer() && box.popupContainer()->isVisible());
        return box.layersView();
    }

    CVeLayersComboBox box;
};

// Goes from no view to one layer to two, then checks the popup's geometry, the model's roles and
// finally the painted pixels of the first row.
TEST_F(VeLayersComboBoxTest, ReadsLayersAndOpensAnEmptyListWithoutView)
{
    EXPECT_EQ(box.currentText(), QStringLiteral("Layers"));
    QListView* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 0);
    // With no rows only the frame is left: a frame width of 1 gives a height of 2.
    EXPECT_EQ(list->height(), 2 * list->frameWidth());

    CVectorEditorViewWidget view;
    box.setLayers(&view);
    list = open();
    EXPECT_EQ(list->model()->rowCount(), 1);
    // A layer that came with the view's scene shows at the next opening.
    addSampleLayer(view);
    list = open();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_FALSE(list->visualRect(list->model()->index(1, 0)).isEmpty());
    EXPECT_EQ(box.currentText(), QStringLiteral("Layers"));
    // The box's own item count stays at 1 while the list shows two rows, so the layer rows live in
    // a model apart from the box's items.
    EXPECT_EQ(box.count(), 1);
    // The list shows all rows without scrolling, right below or over the box.
    EXPECT_GE(list->height(), 2 * list->sizeHintForRow(0));
    // 48 is the width of the icons checked further down, so the list has to be wider than its
    // column hint by at least one icon.
    EXPECT_GE(list->width(), list->sizeHintForColumn(0) + 48);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a box at y 100 with
    // height 24 has its bottom at 123, and a popup right below starts at 124.
    const QRect popup = box.popupContainer()->geometry();
    const QRect combo(box.mapToGlobal(QPoint(0, 0)), box.size());
    EXPECT_TRUE(popup.top() == combo.bottom() + 1 || popup.top() == combo.top())
        << popup.top() << " " << combo.top();
    EXPECT_EQ(popup.left(), combo.left());

    QAbstractItemModel* rows = list->model();
    // The names are in row order. The sample layer was created as Cartesian_Position and is
    // expected with a space in place of the underscore.
    const QString names[] = {view.layerById(QStringLiteral("JobLines"))->name(), QStringLiteral("Cartesian Position")};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = rows->index(row, 0);
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), names[row]);
        EXPECT_TRUE(rows->flags(index) & Qt::ItemIsUserCheckable);
        EXPECT_EQ(index.data(Qt::DecorationRole).value<QIcon>().availableSizes(), QList<QSize>{QSize(48, 16)});
        // The row number doubles as the view's layer index, so rows and layers have to stay in the
        // same order.
        EXPECT_EQ(index.data(Qt::CheckStateRole).toInt(), view.isLayerActive(row) ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_FALSE(rows->index(0, 0).data(Qt::ToolTipRole).isValid());
    // A write under another role than the check state has to be refused, even for a valid row.
    EXPECT_FALSE(rows->setData(rows->index(0, 0), false, Qt::DisplayRole));

    // The job-lines row: the blue lines of its icon, full size, right of the name.
    const QRect row = list->visualRect(rows->index(0, 0));
    list->viewport()->repaint();
    const QImage picture = list->viewport()->grab(row).toImage();
    // The start values lie outside the picture's hits: if no blue pixel is found, blueRight stays
    // -1 and the ASSERT below stops the test before the distances are judged.
    int textRight = -1;
    int blueLeft = picture.width();
    int blueRight = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Strong blue counts as icon and dark grey or black as text; a white background meets
            // neither condition. Dark pixels up to 10 to the right of the check box's centre are
            // skipped, or its frame would pass for text.
            const QColor c = picture.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 80 && c.green() < 80) {
                blueLeft = qMin(blueLeft, x);
                blueRight = qMax(blueRight, x);
            } else if (c.red() < 90 && c.green() < 90 && c.blue() < 90 && x > checkBoxOf(list, 0).x() + 10) {
                textRight = qMax(textRight, x);
            }
        }
    ASSERT_GE(blueRight, 0) << "no icon drawn";
    EXPECT_GT(textRight, 0) << "no name drawn";
    EXPECT_GT(blueLeft, textRight);
    // 40 leaves a margin within the 48 pixel icon. One squeezed to half its width could span 23 at
    // most and would fail.
    EXPECT_GE(blueRight - blueLeft, 40) << "icon shrunk";
    box.hidePopup();
    EXPECT_FALSE(box.popupContainer()->isVisible());
}

// Follows one click through all its effects: the layer object, the view's list of active layers,
// the model's check state and the painted box. The second click has to undo the first.
TEST_F(VeLayersComboBoxTest, AClickOnARowSwitchesTheLayerAtOnce)
{
    CVectorEditorViewWidget view;
    CVectorEditorLayer* jobLines = view.layerById(QStringLiteral("JobLines"));
    box.setLayers(&view);
    QListView* list = open();
    ASSERT_EQ(list->model()->rowCount(), 1);
    // Taken while the layer is still on, as the reference for both later pictures.
    const QImage checked = checkBoxPicture(list, 0);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxOf(list, 0));
    EXPECT_FALSE(jobLines->isEnabled());
    EXPECT_FALSE(view.isLayerActive(0));
    // The job lines are this view's only layer, so switching them off leaves no active name.
    EXPECT_TRUE(view.activeLayerNames().isEmpty());
    const QImage unchecked = checkBoxPicture(list, 0);
    // Comparing pixels catches a list that changes its model but goes on painting the old state.
    EXPECT_NE(unchecked, checked);
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(box.popupContainer()->isVisible()) << "a row click keeps the list open";

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxOf(list, 0));
    EXPECT_TRUE(jobLines->isEnabled());
    EXPECT_EQ(checkBoxPicture(list, 0), checked);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(box.popupContainer()->isVisible());
}

// Needs a layer that exists but holds no samples. The click has to produce one message and the
// toast, and still leave the layer on.
TEST_F(VeLayersComboBoxTest, CheckingASignalStreamLayerWithoutDataTellsTheUserAndStaysChecked)
{
    CVectorEditorViewWidget view;
    CTssCartesianSampleSceneNode* samples = addSampleLayer(view);
    // Switched off beforehand, so that the click below is the one that activates it. Index 1 is
    // the sample layer, behind the job lines.
    view.setLayerActive(1, false);
    QStringList informations;
    // The handler is a shared instance, so messages of other senders may pass through it; the
    // lambda keeps only this view's. With the view as context object, Qt drops the connection when
    // the view is destroyed.
    QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &view,
                     [&](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                         TLV_Common::TMessageParameters) {
                         if (sender == &view)
                             informations << identifier + QLatin1Char('|') + place;
                     });
    box.setLayers(&view);
    QListView* list = open();
    ASSERT_EQ(list->model()->rowCount(), 2);
    ASSERT_EQ(list->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxOf(list, 1));
    // Comparing the whole list also proves that the message came exactly once.
    EXPECT_EQ(informations, QStringList{QStringLiteral("VT_Information|CVectorEditorViewWidget::layerSetActive()")});
    ASSERT_NE(CToast::sharedToast(), nullptr);
    // It says what happens: the samples are drawn as the controller sends them.
    EXPECT_EQ(CToast::sharedToast()->message(),
              QStringLiteral("A VectorEditor layer was activated which data depends on the job execution.\n"
                             "The layer shows its samples as soon as the controller sends them; until then it is "
                             "empty.\nSelect and execute the job you want to see the data for."));
    EXPECT_TRUE(samples->isEnabled());
    EXPECT_EQ(list->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// Changes views while the list is open, then destroys the active one, to show that the chooser
// keeps no stale pointer.
TEST_F(VeLayersComboBoxTest, FollowsTheActiveViewAndForgetsAClosedOne)
{
    CVectorEditorViewWidget first;
    // Held by a unique_ptr so that the test can destroy this view midway, while the box and the
    // first view live on.
    auto second = std::make_unique<CVectorEditorViewWidget>();
    addSampleLayer(*second);
    box.setLayers(&first);
    QListView* list = open();
    EXPECT_EQ(list->model()->rowCount(), 1);

    // Another view becomes active while the list is open.
    box.setLayers(second.get());
    EXPECT_EQ(box.getLayers(), second.get());
    // The list was not reopened here, so setLayers() has to refresh the rows of a popup that is
    // already visible.
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("Cartesian Position"));

    // The active view closes before anyone hands the chooser another one.
    second.reset();
    EXPECT_EQ(box.getLayers(), nullptr);
    // Painting at once, before reopening, makes the open list draw its rows while the view is
    // already gone; the second repaint does the same for the reopened list.
    list->viewport()->repaint();
    list = open();
    list->viewport()->repaint();
    EXPECT_EQ(list->model()->rowCount(), 0);
    box.setLayers(&first);
    EXPECT_EQ(open()->model()->rowCount(), 1);
}

} // namespace
