// The about box's texts and fixed size.
#include "Veltrano3/dialogs/AboutDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <libssh2.h>
#include <openssl/crypto.h>
#include <zlib.h>

namespace {

// Finds the labels at any depth, as findChildren searches recursively. Rich text comes back with
// its markup, which the patterns in the form ">...<" below depend on.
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
    // Both values belong to the whole process. They are put back at the end, so that later tests
    // in the same process find what was there before.
    const QString version = QCoreApplication::applicationVersion();
    const QString organisation = QCoreApplication::organizationName();
    QCoreApplication::setApplicationVersion(QStringLiteral("5.0.1.65"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvale"));
    {
        CAboutDialog dialog(nullptr);
        // The layout now holds the dialog at its size hint, so the resize further down must have
        // no effect.
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Veltrano"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lbl_version"))->text(), QStringLiteral("Version 5.0.1.65"));
        EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("label"))->pixmap(Qt::ReturnByValue).isNull());
        const QStringList texts = labelTexts(dialog);
        // Parts of a label's text are enough. The licence names stand between ">" and "<", so each
        // must be the complete text of a markup element, not a word within a sentence.
        for (const char* expected :
             {"Veltrano controls laser machining processes with<br> the help of one or several Qors.",
              "Veltrano was developed using the following libraries:", ">FreeType License<", ">Apache 2.0 License<",
              ">zlib/libpng License<", ">libssh2 License<", "Copyright (C) Quorvale"})
            EXPECT_TRUE(containsText(texts, QString::fromUtf8(expected))) << expected;
        // No made-up contact data.
        for (const char* placeholder : {"Street and number", "Postal code", "Phone", "Fax", "Email:", "example.com"})
            EXPECT_FALSE(containsText(texts, QString::fromUtf8(placeholder))) << placeholder;

        // The libraries this build links, with the versions they report themselves.
        const std::pair<const char*, QString> reported[] = {
            {"Qt", QString::fromLatin1(qVersion())},
            {"LibSSH2", QString::fromLatin1(libssh2_version(0))},
            {"ZLib", QString::fromLatin1(zlibVersion())},
            {"OpenSSL", QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION_STRING))},
        };
        // The two-argument arg() fills both places in one pass. A library "ZLib" that reports 1.2
        // is searched as ">ZLib 1.2<", so a longer version such as 1.2.3 would not pass.
        for (const auto& library : reported)
            EXPECT_TRUE(containsText(texts, QStringLiteral(">%1 %2<").arg(QLatin1String(library.first), library.second)))
                << library.first;
        for (const char* name : {"Freetype", "ImageMagick", "TinyXML", "OpenCV", "dxflib", "Eigen"}) {
            // Only the form is checked here, not the number: ">Eigen 3.4.0<" matches, while a bare
            // ">Eigen<" or a version without a dot does not.
            const QRegularExpression versioned(QStringLiteral(">%1 \\d+\\.\\d+[^<]*<").arg(QLatin1String(name)));
            bool found = false;
            for (const QString& text : texts)
                found = found || versioned.match(text).hasMatch();
            EXPECT_TRUE(found) << name;
        }
        // ImageMagick's own report carries its release number after the
        // version ("6.9.11-60"), which the header's version lacks: the
        // version comes from the library the dialog opened.
        bool magickReported = false;
        // The dash and the number after it are required: ">ImageMagick 6.9.11-60<" matches,
        // ">ImageMagick 6.9.11<" does not.
        const QRegularExpression magick(QStringLiteral(">ImageMagick \\d+\\.\\d+\\.\\d+-\\d+<"));
        for (const QString& text : texts)
            magickReported = magickReported || magick.match(text).hasMatch();
        EXPECT_TRUE(magickReported);
        // Nothing this build does not link: no Windows threads library, no hex editor, no NURBS kernel.
        for (const char* absent : {"POSIX Threads", "QHexEdit2", "openNURBS"})
            EXPECT_FALSE(containsText(texts, QString::fromLatin1(absent))) << absent;

        // The size is read only after the window is exposed, when the layout has settled it; a
        // size taken earlier could differ for reasons other than the resize.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QSize size = dialog.size();
        dialog.resize(size.width() + 200, size.height() + 100);
        // Lets pending layout and resize events run before the size is compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.size(), size);

        auto* close = dialog.findChild<QPushButton*>(QStringLiteral("btn_close"));
        ASSERT_NE(close, nullptr);
        // click() runs the connected slots before it returns, so the dialog must be hidden on the
        // next line without any waiting.
        close->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    QCoreApplication::setApplicationVersion(version);
    QCoreApplication::setOrganizationName(organisation);
}
