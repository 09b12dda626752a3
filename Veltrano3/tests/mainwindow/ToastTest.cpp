// The shared toast: colours, placing, timing and focus. Translucency needs a
// compositor, so states and geometry are checked, not pixels.
#include "Veltrano3/mainwindow/Toast.h"
#include "TestSupport/WaitBounds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The start state sets the style sheet once the machine runs.
CToast* shown(const QString& message, bool error = false)
{
    error ? CToast::showErrorToast(message) : CToast::showToast(message);
    QCoreApplication::processEvents();
    return CToast::sharedToast();
}

} // namespace

TEST(Toast, NormalAndErrorColours)
{
    CToast* toast = shown(QStringLiteral("normal"));
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->styleSheet().contains(QStringLiteral("background-color: #707070; color: #ffffff;"),
                                             Qt::CaseInsensitive))
        << toast->styleSheet().toStdString();
    EXPECT_EQ(shown(QStringLiteral("error"), true), toast);
    EXPECT_TRUE(toast->styleSheet().contains(QStringLiteral("background-color: #D5A7A7; color: #000000;"),
                                             Qt::CaseInsensitive));
    EXPECT_EQ(toast->message(), QStringLiteral("error"));
}

TEST(Toast, WithoutAWindowItSitsAtThreeEighthsOfTheScreen)
{
    CToast* toast = shown(QStringLiteral("alone"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(toast->pos(), QPoint(screen.width() / 2 - toast->width() / 2, screen.height() / 2 - screen.height() / 8));
}

TEST(Toast, CentredOnTheWindowNearItsBottomWithoutFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    layout->addWidget(edit);
    window.setGeometry(100, 80, 800, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    CToast* toast = shown(QStringLiteral("a rather long text that makes the toast wider than its form"));
    EXPECT_GT(toast->width(), 506);
    EXPECT_EQ(toast->pos(), QPoint(100 + 400 - toast->width() / 2, 80 + 400 - 400 / 8));
    EXPECT_TRUE(toast->isVisible());
    // The offscreen platform activates every shown window, so the window
    // system's part is checked by the toast's attributes.
    EXPECT_TRUE(toast->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(toast->windowFlags() & Qt::Tool);
    EXPECT_EQ(toast->findChild<QLabel*>(QStringLiteral("message"))->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(toast->focusPolicy(), Qt::NoFocus);
}

TEST(Toast, HidesAfterItsDurationAndANewToastStartsOver)
{
    CToast::showToast(QStringLiteral("first"));
    CToast* toast = CToast::sharedToast();
    toast->setDuration(400);
    CToast::showToast(QStringLiteral("first"));
    QTest::qWait(300);
    // The second replaces the first at once and runs its full time: the
    // first would be gone 650 ms after it began, 350 ms after the second.
    // Measured from the second to the hide, a lower bound that a loaded
    // machine can only lengthen.
    QElapsedTimer second;
    second.start();
    CToast::showToast(QStringLiteral("second"));
    EXPECT_EQ(toast->message(), QStringLiteral("second"));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([toast] { return !toast->isVisible(); }, TestSupport::WaitBoundMs));
    EXPECT_GE(second.elapsed(), 400);
}
