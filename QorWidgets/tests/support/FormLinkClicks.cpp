/*
 * Clicks a link in a shown widget and records what follows: an address handed to the desktop is
 * caught instead of opened, and a refusal is picked out of the message handler's signals. Both
 * recorders register when constructed and withdraw when destroyed, so they have to be alive during
 * the click.
 */
#include "support/FormLinkClicks.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace FormLinkTesting {

CDesktopRecorder::CDesktopRecorder(const QStringList& schemes)
    : m_schemes(schemes)
{
    // The slot is found by its name at run time, so renaming open() would still compile but record
    // nothing.
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

CDesktopRecorder::~CDesktopRecorder()
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void CDesktopRecorder::open(const QUrl& url) { urls << url; }

CRefusedLinks::CRefusedLinks()
{
    m_connection = QObject::connect(
        CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage,
        [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, const QString&, const QString& caller,
               const TLV_Common::TMessageParameters& parameters) {
            if (caller == QLatin1String("CResourceRootFormBuilder::followLink()"))
                logged << parameters;
        });
}

CRefusedLinks::~CRefusedLinks() { QObject::disconnect(m_connection); }

bool clickFirstLink(QWidget* shown, const QString& link)
{
    QWidget* target = shown;
    QPoint onLink(12, shown->fontMetrics().height() / 2);
    if (auto* browser = qobject_cast<QTextBrowser*>(shown)) {
        // The viewport receives a text browser's mouse events, and cursorRect() and anchorAt() use
        // its coordinates. Position 2 lies just inside the text, past the edge of the link.
        target = browser->viewport();
        QTextCursor cursor(browser->document());
        cursor.setPosition(2);
        onLink = browser->cursorRect(cursor).center();
        EXPECT_EQ(browser->anchorAt(onLink), link);
        if (browser->anchorAt(onLink) != link)
            return false;
    }
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, onLink);
    return true;
}

} // namespace FormLinkTesting
