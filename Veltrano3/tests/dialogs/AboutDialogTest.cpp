// The about box's texts and fixed size.
#include "Veltrano3/dialogs/AboutDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList labelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

bool containsText(const QStringList& texts, const QString& part)
{
    for (const QString& text : texts)
        if (text.contains(part))
            return true;
    return false;
}

} // namespace

TEST(AboutDialog, ShowsVersionTextsAndLibrariesAndKeepsItsSize)
{
    const QString version = QCoreApplication::applicationVersion();
    const QString organisation = QCoreApplication::organizationName();
    QCoreApplication::setApplicationVersion(QStringLiteral("5.0.1.65"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvale"));
    {
        CAboutDialog dialog(nullptr);
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Veltrano"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lbl_version"))->text(), QStringLiteral("Version 5.0.1.65"));
        EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("label"))->pixmap(Qt::ReturnByValue).isNull());
        const QStringList texts = labelTexts(dialog);
        for (const char* expected :
             {"Veltrano controls laser machining processes with<br> the help of one or several Qors.",
              "Veltrano was developed using the following libraries:", ">Freetype<", ">FreeType License<",
              ">ImageMagick<", ">Apache 2.0 License<", ">POSIX Threads for Windows<", ">LGPL v2.0<", ">QHexEdit2<",
              ">LGPL v2.1<", ">TinyXML<", ">zlib/libpng License<", ">LibSSH2<", ">libssh2 License<", ">OpenCV<",
              ">3-clause-BSD-License<", ">openNURBS<", ">ZLib<", "Phone:", "Fax:", "Internet:", "Email:", "Quorvale"})
            EXPECT_TRUE(containsText(texts, QString::fromUtf8(expected))) << expected;

        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QSize size = dialog.size();
        dialog.resize(size.width() + 200, size.height() + 100);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.size(), size);

        auto* close = dialog.findChild<QPushButton*>(QStringLiteral("btn_close"));
        ASSERT_NE(close, nullptr);
        close->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    QCoreApplication::setApplicationVersion(version);
    QCoreApplication::setOrganizationName(organisation);
}
