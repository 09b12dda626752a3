// The address dialog: its start values, ranges, tab order and cancelling.
#include "Veltrano3/dialogs/IpParameterDialog.h"

#include "TestSupport/ModalAnswer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

// Builds the address dialog on the stack in each test and drives its public spin boxes and buttons
// directly. The first two tests never enter its modal loop, while the last runs exec() and lets a
// prepared answer change a value and then leave by Cancel or Escape.
TEST(IpParameterDialog, StartsAtTheDefaultAddressAndKeepsEachPartInRange)
{
    IpParameterDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter IP Connection"));
    EXPECT_EQ(dialog.lab_IpAddress->text(), QStringLiteral("IP address"));
    QSpinBox* const parts[] = {dialog.spn_IpPart1, dialog.spn_IpPart2, dialog.spn_IpPart3, dialog.spn_IpPart4};
    const int defaults[] = {192, 168, 1, 42};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(parts[index]->value(), defaults[index]);
        // A spin box clamps an out-of-range value instead of ignoring it, so 300 reads back as 255
        // and -1 as 0.
        parts[index]->setValue(300);
        EXPECT_EQ(parts[index]->value(), 255);
        parts[index]->setValue(-1);
        EXPECT_EQ(parts[index]->value(), 0);
    }
}

TEST(IpParameterDialog, TabGoesThroughThePartsInAddressOrder)
{
    IpParameterDialog dialog;
    dialog.show();
    // hasFocus() is true only in the active window, so activation comes before the first
    // setFocus().
    QApplication::setActiveWindow(&dialog);
    dialog.spn_IpPart1->setFocus();
    QSpinBox* const order[] = {dialog.spn_IpPart1, dialog.spn_IpPart2, dialog.spn_IpPart3, dialog.spn_IpPart4};
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(order[index]->hasFocus()) << index;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_TRUE(dialog.spn_IpPart4->hasFocus());
}

TEST(IpParameterDialog, CancelAndEscapeRejectAndLeaveTheValues)
{
    for (bool escape : {false, true}) {
        IpParameterDialog dialog;
        dialog.spn_IpPart3->setValue(7);
        // Set up before exec(), which blocks until the dialog closes.
        TestSupport::ModalAnswer answer([escape](QWidget* widget) {
            auto* shown = qobject_cast<IpParameterDialog*>(widget);
            if (!shown)
                return false;
            shown->spn_IpPart1->setValue(10);
            if (escape)
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                shown->buttonBox->button(QDialogButtonBox::Cancel)->click();
            return true;
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << escape;
        // 10 was entered while the dialog ran and 7 before it; rejecting undoes neither.
        EXPECT_EQ(dialog.spn_IpPart1->value(), 10);
        EXPECT_EQ(dialog.spn_IpPart3->value(), 7);
    }
}
