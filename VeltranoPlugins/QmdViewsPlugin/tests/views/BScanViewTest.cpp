/*
 * Checks the image view by pushing records on the stack it polls and comparing the pixmap it shows
 * with an image built from the same formula. Records without enough bytes, the link between
 * visibility and polling, and the status label are covered too. The waits process events, which
 * lets the view's timer run.
 */
#include "QorWidgets/images/CvMatViewWidget.h"
#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/data/ThreadSafeDataStack.h"
#include "VeltranoPlugins/QmdViewsPlugin/views/QmdBScanView.h"
#include "TestSupport/WaitBounds.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The caller owns the record until it is pushed. The pixel in row 63, column 127 is 126 + 127 =
// 253; with an offset of 7 it becomes 260 and wraps to 4.
CQmdImageData* gradientRecord(int rows, int columns, int offset = 0)
{
    auto* record = new CQmdImageData;
    record->m_rows = quint32(rows);
    record->m_columns = quint32(columns);
    record->m_data = new QByteArray(rows * columns, '\0');
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            (*record->m_data)[r * columns + c] = char((r * 2 + c + offset) & 0xff);
    return record;
}

// Written through scanLine() because QImage pads its rows to four bytes, whereas the record's
// bytes follow each other without gaps.
QImage expectedImage(int rows, int columns, int offset = 0)
{
    QImage image(columns, rows, QImage::Format_Grayscale8);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            image.scanLine(r)[c] = uchar((r * 2 + c + offset) & 0xff);
    return image;
}

class BScanViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<CQmdBScanView>(&stack);
        // Unscaled, so the shown pixmap is the frame pixel for pixel.
        view->cvMatViewWidget()->setFitToWindow(false);
    }
    void TearDown() override
    {
        // The view polls the stack through a pointer, so it goes first. A record left behind is
        // then deleted, and deleting the null of an empty stack does nothing.
        view.reset();
        delete stack.pop();
    }
    QImage shown() const
    {
        auto* label = qobject_cast<QLabel*>(view->cvMatViewWidget()->widget());
        const QPixmap pixmap = label ? label->pixmap(Qt::ReturnByValue) : QPixmap();
        // QImage compares formats as well as pixels, so the pixmap is brought to the format of
        // expectedImage(). Without a label the result is a null image, which matches no expected
        // one.
        return pixmap.toImage().convertToFormat(QImage::Format_Grayscale8);
    }
    bool waitShown(const QImage& expected) const
    {
        return QTest::qWaitFor([&] { return shown() == expected; }, TestSupport::WaitBoundMs);
    }

    CThreadSafeDataStack<CQmdImageData*> stack;
    std::unique_ptr<CQmdBScanView> view;
};

} // namespace

TEST_F(BScanViewTest, ShowsPushedFrameAndKeepsItForEmptyRecords)
{
    view->show();
    stack.push(gradientRecord(64, 128));
    ASSERT_TRUE(waitShown(expectedImage(64, 128)));

    // A record without bytes is taken and the image stays.
    auto* empty = new CQmdImageData;
    // The size is set without any bytes, so the view cannot judge the record by its rows and
    // columns alone.
    empty->m_rows = 64;
    empty->m_columns = 128;
    stack.push(empty);
    // Taken by the view, or by this wait, which then owns it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !std::unique_ptr<CQmdImageData>(stack.pop()); },
                                TestSupport::WaitBoundMs));
    // Leaves time for a wrong repaint to show before the image is compared.
    QTest::qWait(100);
    EXPECT_EQ(shown(), expectedImage(64, 128));

    // Fewer bytes than the size promises are never read.
    auto* shortRecord = gradientRecord(64, 128, 7);
    // 100 bytes remain of the 8192 that 64 x 128 calls for. The offset of 7 makes even a partly
    // drawn image differ from the one on show.
    shortRecord->m_data->truncate(100);
    stack.push(shortRecord);
    QTest::qWait(100);
    EXPECT_EQ(shown(), expectedImage(64, 128));

    // An empty stack changes nothing.
    view->onTimer();
    EXPECT_EQ(shown(), expectedImage(64, 128));
}

TEST_F(BScanViewTest, PollsOnlyWhileVisibleAndSignalsBetweenVisibilityAndTimer)
{
    QVector<QPair<bool, bool>> seen; // visible, polling
    QObject::connect(view.get(), &CQmdBScanView::visibilityChanged, [&](bool visible) {
        EXPECT_EQ(view->isVisible(), visible);
        // Both states are read inside the signal, since the timer changes right after it.
        seen.append({view->isVisible(), view->isPolling()});
    });
    EXPECT_FALSE(view->isPolling());
    view->show();
    EXPECT_TRUE(view->isPolling());
    view->hide();
    EXPECT_FALSE(view->isPolling());
    // Reported after the change of visibility, before the timer follows it.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], qMakePair(true, false));
    EXPECT_EQ(seen[1], qMakePair(false, true));

    stack.push(gradientRecord(4, 4));
    QTest::qWait(200);
    // Getting the record back shows that the hidden view left it alone. It is pushed again for the
    // visible view to take.
    CQmdImageData* waiting = stack.pop();
    ASSERT_NE(waiting, nullptr);
    stack.push(waiting);

    view->show();
    ASSERT_TRUE(waitShown(expectedImage(4, 4)));
}

TEST_F(BScanViewTest, StatusLabelFloatsOverTheImage)
{
    // isVisible() on the label is true only while its parents are shown, so the later checks
    // depend on this.
    view->show();
    QLabel* label = view->statusLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), view->cvMatViewWidget());
    EXPECT_EQ(label->pos(), QPoint(10, 10));
    EXPECT_EQ(label->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(label->font().styleHint(), QFont::Monospace);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(30, 144, 244));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("QMD BScan"));

    const QString text = QStringLiteral("Frames: 1234  Lost: 5  Rate: 25.0 fps");
    view->setStatusStringText(text);
    EXPECT_EQ(label->text(), text);
    // The label has to take the size of its new text, or a longer status would be cut off. The
    // next check measures the text itself and does not rely on the size hint.
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text));
    EXPECT_TRUE(label->isVisible());
    view->setStatusStringVisible(false);
    EXPECT_FALSE(label->isVisible());
    view->setStatusStringVisible(true);
    EXPECT_TRUE(label->isVisible());
}
