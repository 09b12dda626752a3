/*
 * Builds the about box in code: a header row with icon and titles, a grid of libraries filled from
 * linkedLibraries(), and a button to close it. Small helpers make the labels and the indented
 * rows. The constructor runs setupUi() first, because that creates the version label it then
 * fills. Widgets are children of the dialog and inner layouts pass to the outer layout they are
 * added to, so nothing is deleted by hand.
 */
#include "Veltrano3/dialogs/AboutDialog.h"

#include "Veltrano3/dialogs/LinkedLibraries.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// With size 0 and no bold the label gets no font of its own and keeps following the dialog's font.
QLabel* aboutLabel(QWidget* parent, const char* objectName, const QString& text, int pointSize = 0, bool bold = false)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(QLatin1String(objectName));
    if (pointSize > 0 || bold) {
        QFont font = result->font();
        if (pointSize > 0)
            font.setPointSize(pointSize);
        font.setBold(bold);
        result->setFont(font);
    }
    return result;
}

// Only the text is escaped, so the target must already suit an HTML attribute. The two-argument
// arg() fills both places in one pass, so a "%2" inside the target is not replaced in turn.
QString link(const QString& target, const QString& text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped());
}

QLabel* linkLabel(QWidget* parent, const QString& objectName, const QString& target, const QString& text)
{
    auto* result = new QLabel(link(target, text), parent);
    result->setObjectName(objectName);
    result->setTextFormat(Qt::RichText);
    // Without this a click would only emit linkActivated(), to which nothing is connected here.
    result->setOpenExternalLinks(true);
    return result;
}

// The rows start with a fixed 30-pixel indent and end with an expanding space.
QHBoxLayout* indentedRow(const char* objectName, int spacing)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(QLatin1String(objectName));
    row->setSpacing(spacing);
    row->addItem(new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    return row;
}

// Content has to be added between indentedRow() and this call; anything added later would stand to
// the right of the stretch.
QHBoxLayout* endRow(QHBoxLayout* row)
{
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

} // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    setupUi();
    // Read once, so the application's version has to be set before the dialog is made.
    m_Version->setText(tr("Version %1").arg(QCoreApplication::applicationVersion()));
}

void CAboutDialog::setupUi()
{
    // Registers the icon's resource, which a linker may drop when it comes from a static library.
    // It must run before the pixmap is loaded, or the picture stays empty.
    Q_INIT_RESOURCE(AboutDialog);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CAboutDialog"));
    resize(493, 601);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QDialog {\n\tbackground-color:white;\n}"));
    setSizeGripEnabled(false);
    setModal(true);
    setWindowTitle(tr("About Veltrano"));

    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("verticalLayout_2"));
    main->setSpacing(6);
    main->setContentsMargins(11, 11, 11, 11);

    // Icon, name, version, copyright and description.
    auto* picture = aboutLabel(this, "label", QString());
    picture->setFixedSize(128, 128);
    picture->setPixmap(QPixmap(QStringLiteral(":/Veltrano/Resources/Application/128x128.png")));
    // Scales a pixmap of another size to the fixed 128 by 128 label.
    picture->setScaledContents(true);
    auto* titles = new QVBoxLayout();
    titles->setObjectName(QStringLiteral("verticalLayout"));
    titles->setSpacing(6);
    titles->addItem(new QSpacerItem(20, 17, QSizePolicy::Minimum, QSizePolicy::Fixed));
    titles->addWidget(aboutLabel(this, "label_2", tr("Veltrano"), 12, true));
    // The text only holds the place until the constructor sets the real version.
    m_Version = aboutLabel(this, "lbl_version", tr("Version x.x.x.x"), 10, true);
    titles->addWidget(m_Version);
    titles->addWidget(aboutLabel(this, "label_3", tr("Copyright (C) %1").arg(QCoreApplication::organizationName())));
    // The <br> makes QLabel's automatic format detection treat this text as rich text.
    titles->addWidget(
        aboutLabel(this, "label_4", tr("Veltrano controls laser machining processes with<br> the help of one or several Qors.")));
    QHBoxLayout* header = indentedRow("horizontalLayout", 5);
    header->addWidget(picture);
    header->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    header->addLayout(titles);
    main->addLayout(endRow(header));
    main->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed));

    // No contact block: the project publishes no address, home page or issue
    // tracker, and the box shows nothing made up.
    QHBoxLayout* librariesTitle = indentedRow("horizontalLayout_4", 6);
    librariesTitle->addWidget(aboutLabel(this, "label_18", tr("Veltrano was developed using the following libraries:")));
    main->addLayout(endRow(librariesTitle));

    auto* libraries = new QGridLayout();
    libraries->setObjectName(QStringLiteral("gridLayout_2"));
    libraries->setHorizontalSpacing(6);
    libraries->setVerticalSpacing(4);
    int row = 0;
    // One grid row per library: linked name with version, a 30-pixel gap, linked licence.
    for (const LinkedLibrary& library : linkedLibraries()) {
        libraries->addWidget(linkLabel(this, QStringLiteral("lbl_library_%1").arg(row), library.home,
                                       QStringLiteral("%1 %2").arg(library.name, library.version)),
                             row, 0);
        libraries->addItem(new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), row, 1);
        // Without a licence the third cell stays empty, but the row still counts, so lbl_library_2
        // and lbl_licence_2 belong to the same library.
        if (!library.licence.isEmpty())
            libraries->addWidget(
                linkLabel(this, QStringLiteral("lbl_licence_%1").arg(row), library.licenceText, library.licence),
                row, 2);
        ++row;
    }
    QHBoxLayout* librariesRow = indentedRow("horizontalLayout_5", 6);
    librariesRow->addLayout(libraries);
    main->addLayout(endRow(librariesRow));
    // This spacer takes up the spare height and so keeps the button at the bottom.
    main->addItem(new QSpacerItem(20, 177, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setSpacing(6);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btn_close"));
    buttons->addWidget(close);
    main->addLayout(buttons);
    // Closing only hides the dialog, as setupUi() does not set WA_DeleteOnClose; its creator or
    // its parent has to delete it.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}
