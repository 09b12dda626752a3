/*
 * Drives the generic widgets through clicks, setters and Qt properties and checks the outcome in
 * signals, getters and grabbed pixels. Small helpers write SVG files, turn a widget into an image
 * and count or locate pixels in it, so the drawing tests come down to comparing numbers. Where a
 * click opens a colour dialog, a ColorDialogAnswer supplies the callback for a ModalAnswer, which
 * has to exist before the click; the recorded values are checked afterwards. The SVG tests share a
 * fixture that redirects the temporary folder and checks that it ends up empty. Some tests also
 * start external programs.
 */
#include "QorWidgets/generic/ColorSelectButton.h"
#include "QorWidgets/generic/MultiColorLed.h"
#include "QorWidgets/generic/RGBAColorDialog.h"
#include "QorWidgets/generic/SvgViewer.h"
#include "QorWidgets/generic/VerticalLabel.h"

#include "TestSupport/ModalAnswer.h"
#include "TestSupport/TemporaryFolder.h"
#include "Veltrano3/tests/support/CapturedDebugOutput.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontMetrics>
#include <QGraphicsSvgItem>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QPainter>
#include <QProcess>
#include <QResource>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using TestSupport::ModalAnswer;
using TestSupport::TemporaryFolder;

namespace {

QString fileIn(const TemporaryFolder& folder, const char* name) { return QString::fromStdString(folder.file(name)); }

// Replaces an existing file, since WriteOnly truncates. The result is true when the file opened
// and the full byte count was accepted; the file is closed on return, so other code can read it
// straight away.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The square covers the whole view box, so a pixel taken well inside the picture has exactly the
// fill colour. The fill is pasted in unescaped and must be a valid attribute value such as
// "#ff0000".
QByteArray squareSvg(const char* fill)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" viewBox=\"0 0 40 40\">"
                      "<rect x=\"0\" y=\"0\" width=\"40\" height=\"40\" fill=\"")
        + fill + "\"/></svg>";
}

// Picks a colour in the next colour dialog (or cancels it), recording how it was opened.
struct ColorDialogAnswer
{
    ColorDialogAnswer(QColor pickColour, bool acceptDialog = true) : pick(pickColour), accept(acceptDialog) {}
    QColor pick;
    bool accept = true;
    QString title;
    bool alphaOffered = false;
    QColor initial;

    // The callback holds a pointer to this object and writes its findings there, so the object has
    // to outlive the ModalAnswer that uses it. It returns false for a widget that is not a colour
    // dialog and leaves that widget alone.
    std::function<bool(QWidget*)> answer()
    {
        return [this](QWidget* widget) {
            auto* dialog = qobject_cast<QColorDialog*>(widget);
            if (!dialog)
                return false;
            // The state is recorded before the dialog is changed or closed; after setCurrentColor,
            // "initial" would hold the picked colour instead of the one the button passed in.
            title = dialog->windowTitle();
            alphaOffered = dialog->testOption(QColorDialog::ShowAlphaChannel);
            initial = dialog->currentColor();
            if (!accept) {
                dialog->reject();
                return true;
            }
            // The colour has to be set before accept(), because accepting takes the dialog's
            // current colour as the result.
            dialog->setCurrentColor(pick);
            dialog->accept();
            return true;
        };
    }
};

// Format_RGB32 has no alpha channel, so the pixels can be compared directly with opaque colours.
QImage grabOf(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Pixels of 'colour' inside the rectangle.
int countColor(const QImage& image, const QRect& area, QColor colour)
{
    // The match is exact, so antialiased edge pixels are not counted. The area must lie inside the
    // image, which is why callers intersect it with image.rect() first; an empty area gives 0.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += QColor(image.pixel(x, y)) == colour ? 1 : 0;
    return count;
}

TEST(ColorSelectButtonTest, EmitsOnlyForARealChange)
{
    CColorSelectButton button;
    EXPECT_EQ(button.getColor(), QColor(0, 0, 139));
    QSignalSpy changed(&button, &CGenericColorSelectButton::colorChanged);
    // Setting the colour the button already has must stay silent, so the count is still 0 here.
    button.setColor(QColor(0, 0, 139));
    EXPECT_EQ(changed.count(), 0);
    button.setColor(Qt::red);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(Qt::red));

    // Accepting the dialog with the colour already shown counts as no change: the signal count
    // stays at 1.
    ColorDialogAnswer same{QColor(Qt::red)};
    {
        ModalAnswer answer(same.answer());
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    EXPECT_EQ(changed.count(), 1);
    // The button is red at this point, so going back to the default is a real change and brings
    // the count to 2.
    button.resetColor();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(button.property("color").value<QColor>(), QColor(0, 0, 139));
}

TEST(ColorSelectButtonTest, DialogOffersAlphaExactlyWhenAskedAndCancelKeepsTheColour)
{
    for (bool showAlpha : {false, true}) {
        SCOPED_TRACE(showAlpha);
        CColorSelectButton button;
        button.setProperty("showAlpha", showAlpha);
        QSignalSpy changed(&button, &CGenericColorSelectButton::colorChanged);
        ColorDialogAnswer cancel{QColor(Qt::green), false};
        {
            ModalAnswer answer(cancel.answer());
            QTest::mouseClick(&button, Qt::LeftButton);
            // This has to be asked inside the block, while the ModalAnswer still exists. It also
            // proves that the dialog opened, without which an unchanged colour would mean nothing.
            EXPECT_TRUE(answer.wasAnswered());
        }
        EXPECT_EQ(cancel.title, "Select Color");
        EXPECT_EQ(cancel.alphaOffered, showAlpha);
        // The dialog has to start from the button's current colour, here the default one, and not
        // from a colour of its own.
        EXPECT_EQ(cancel.initial, QColor(0, 0, 139));
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(button.getColor(), QColor(0, 0, 139));
    }
}

// The alpha sign is drawn with its baseline at (10, H - 9).
QRect alphaArea(const QWidget& button)
{
    QFont font;
    font.setFamily(QStringLiteral("Times New Roman"));
    // The bounding rectangle is relative to the baseline origin, so its top is negative. Moving it
    // by the drawing position gives button coordinates: on a button 40 pixels high the baseline is
    // at y = 31.
    const QRect ink = QFontMetrics(font).boundingRect(QStringLiteral("\u03B1"));
    return ink.translated(10, button.height() - 9);
}

TEST(ColorSelectButtonTest, AlphaSignContrastsWithAnOpaqueSwatch)
{
    // One light and one dark colour, which need a black and a white sign. The first has alpha 128,
    // yet its expected swatch is the fully opaque yellow.
    const struct
    {
        QColor colour;
        QColor swatch;
        QColor sign;
    } rows[] = {
        {QColor(255, 255, 0, 128), QColor(255, 255, 0), QColor(Qt::black)},
        {QColor(0, 0, 139), QColor(0, 0, 139), QColor(Qt::white)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.colour.name(QColor::HexArgb).toStdString());
        CColorSelectButton button;
        button.resize(80, 40);
        button.setColor(row.colour);
        button.setShowAlpha(true);
        const QImage image = grabOf(&button);
        // Half-transparent colours still fill the swatch opaquely.
        EXPECT_EQ(QColor(image.pixel(60, 20)), row.swatch);
        // The font decides how large the sign is, so its box may reach past the button; clipping
        // keeps the pixel reads inside the image.
        const QRect area = alphaArea(button).intersected(image.rect());
        EXPECT_GT(countColor(image, area, row.sign), 3);
    }
}

TEST(ColorSelectButtonTest, DisabledDrawsBorderAndSignInTheDarkColour)
{
    CColorSelectButton button;
    button.resize(80, 40);
    // When enabled, yellow gets a black sign, as the test above shows. Finding no black pixel
    // below therefore means that the disabled state really changed the sign's colour.
    button.setColor(Qt::yellow);
    button.setShowAlpha(true);
    button.setEnabled(false);
    const QImage image = grabOf(&button);
    const QColor dark = QColor(QApplication::palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(QColor(image.pixel(6, 20)), dark);      // left border
    // Row 33 is six rows above the last row, 39, just as column 6 is six columns from the left
    // edge.
    EXPECT_EQ(QColor(image.pixel(40, 40 - 7)), dark); // bottom border
    EXPECT_EQ(countColor(image, alphaArea(button).intersected(image.rect()), Qt::black), 0);
    EXPECT_GT(countColor(image, alphaArea(button).intersected(image.rect()), dark), 3);
}

// Gives each test a shown viewer and two folders: "files" for the input a test writes, and "tmp"
// as the process's temporary folder, which must not collect anything that stays behind.
class SvgViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Temporary files go into this test's own folder, so leftovers show.
        m_oldTmp = qgetenv("TMPDIR");
        // QDir::tempPath() reads TMPDIR on Unix. The assertion below confirms that the change took
        // effect; otherwise the emptiness check in TearDown would look at a folder nobody uses.
        qputenv("TMPDIR", QByteArray::fromStdString(tmp.path()));
        ASSERT_EQ(QDir(QDir::tempPath()), QDir(QString::fromStdString(tmp.path())));
        viewer.resize(100, 100);
        viewer.show();
    }
    void TearDown() override
    {
        qputenv("TMPDIR", m_oldTmp);
        // The viewer is a member and is destroyed after TearDown, so the folder has to be empty
        // while the viewer is still alive and showing its last picture.
        EXPECT_TRUE(QDir(QString::fromStdString(tmp.path())).isEmpty());
    }
    // Grabs the viewport instead of the whole viewer, so a frame round the view does not shift the
    // coordinates. The pixel is near the middle of a viewer of 100 x 100.
    bool showsFill(QColor fill) { return QColor(grabOf(viewer.viewport()).pixel(50, 50)) == fill; }

    TemporaryFolder files;
    TemporaryFolder tmp;
    QByteArray m_oldTmp;
    CSvgViewer viewer;
};

TEST_F(SvgViewerTest, LoadsFileUrlsResourcesAndPlainPaths)
{
    const QString red = fileIn(files, "red.svg");
    ASSERT_TRUE(write(red, squareSvg("#ff0000")));
    // A resource made by Qt's own compiler.
    ASSERT_TRUE(write(fileIn(files, "pic.svg"), squareSvg("#00ff00")));
    // The file entry is resolved relative to the .qrc file, so both lie in the same folder. With
    // the prefix "/" the picture is reached as qrc:/pic.svg.
    ASSERT_TRUE(write(fileIn(files, "pic.qrc"), "<RCC><qresource prefix=\"/\"><file>pic.svg</file></qresource></RCC>"));
    const QString rcc = QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/rcc";
    ASSERT_EQ(QProcess::execute(rcc, {"-binary", fileIn(files, "pic.qrc"), "-o", fileIn(files, "pic.rcc")}), 0);
    ASSERT_TRUE(QResource::registerResource(fileIn(files, "pic.rcc")));

    // Each of the three sources has its own fill colour, so a picture left over from the previous
    // load cannot pass for the new one.
    viewer.setSvgFileName("qrc:/pic.svg");
    ASSERT_NE(viewer.item(), nullptr);
    EXPECT_TRUE(showsFill(Qt::green));

    viewer.setSvgFileName(QUrl::fromLocalFile(red).toString());
    ASSERT_NE(viewer.item(), nullptr);
    EXPECT_TRUE(showsFill(Qt::red));

    ASSERT_TRUE(write(fileIn(files, "blue.svg"), squareSvg("#0000ff")));
    CapturedDebugOutput debug;
    viewer.setSvgFileName(fileIn(files, "blue.svg"));
    // A plain path has no URL scheme. The viewer is expected to report that and still show the
    // file, so both the message and the blue picture are checked.
    EXPECT_TRUE(debug.lines().contains("CSvgViewer error - Don't know how to handle the URL " + fileIn(files, "blue.svg")));
    ASSERT_NE(viewer.item(), nullptr);
    EXPECT_TRUE(showsFill(Qt::blue));
    // Has to name the same file that was registered, and happens before the fixture removes the
    // folder holding it.
    EXPECT_TRUE(QResource::unregisterResource(fileIn(files, "pic.rcc")));
}

TEST_F(SvgViewerTest, FileNameAndContentsExcludeEachOther)
{
    const QString red = fileIn(files, "red.svg");
    ASSERT_TRUE(write(red, squareSvg("#ff0000")));
    viewer.setSvgFileName(QUrl::fromLocalFile(red).toString());
    viewer.setContents(QString::fromUtf8(squareSvg("#00ff00")));
    EXPECT_TRUE(viewer.getSvgFileName().isEmpty());
    EXPECT_TRUE(showsFill(Qt::green));
    // The item's address serves as a marker: an identical setContents call must leave the same
    // item in place instead of building a new one.
    QGraphicsSvgItem* shown = viewer.item();
    viewer.setContents(QString::fromUtf8(squareSvg("#00ff00")));
    EXPECT_EQ(viewer.item(), shown); // not reloaded
    // This is the URL set at the start. It has to load again, because the contents set in between
    // replaced the picture and cleared the stored name.
    viewer.setSvgFileName(QUrl::fromLocalFile(red).toString());
    EXPECT_TRUE(viewer.getSvgContents().isEmpty());
    EXPECT_TRUE(showsFill(Qt::red));
}

TEST_F(SvgViewerTest, EmptyOrMissingDataEmptiesTheView)
{
    const struct
    {
        std::function<void(CSvgViewer&)> load;
        // The argument type picks the overload: a QByteArray is taken as SVG data, a QString as a
        // file name.
        const char* message;
    } rows[] = {
        {[](CSvgViewer& v) { v.load(QByteArray()); }, "CGenericSvgViewer error - file is empty"},
        {[this](CSvgViewer& v) { v.load(fileIn(files, "missing.svg")); }, "CGenericSvgViewer error - file not found"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        // Starts each row with a valid picture, so that the failing load has something to remove.
        viewer.load(squareSvg("#ff0000"));
        ASSERT_NE(viewer.item(), nullptr);
        // Capturing starts after the valid load, so the lines checked below come from the failing
        // one.
        CapturedDebugOutput debug;
        row.load(viewer);
        EXPECT_EQ(viewer.item(), nullptr);
        EXPECT_TRUE(viewer.scene()->items().isEmpty());
        EXPECT_TRUE(debug.lines().contains(row.message)) << debug.lines().join('|').toStdString();
    }
}

// Makes createPixmap callable from the tests, which check the size of its result.
class TestLed : public CMultiColorLed
{
public:
    using CMultiColorLed::createPixmap;
};

TEST(MultiColorLedTest, ClampsTheIndexAndTurnsInactiveGrey)
{
    TestLed led;
    EXPECT_EQ(led.getColorIndex(), 0);
    EXPECT_EQ(led.getDiameter(), QFontMetrics(QFont()).height());
    // Index 7 is too high and ends at the last colour, the same red that index 3 gives in the next
    // test; -3 ends at the first colour. The inactive row leaves its colour empty, because its
    // grey is computed in the loop.
    const struct
    {
        int index;
        bool active;
        QColor expected;
    } rows[] = {
        {7, true, QColor(232, 28, 28)},
        {-3, true, QColor(30, 230, 39)},
        {1, true, QColor(245, 237, 65)},
        {2, false, QColor()},
    };
    for (const auto& row : rows) {
        led.setColorIndex(row.index);
        led.setActiveState(row.active);
        QColor expected = row.expected;
        if (!row.active) {
            // The grey is the weighted root mean square of the index 2 colour's channels. For
            // (241, 189, 69) the level is sqrt(0.598), about 0.773, which gives 197 for each
            // channel.
            const double r = 241 / 255.0, g = 189 / 255.0, b = 69 / 255.0;
            const double level = std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b);
            expected = QColor::fromRgbF(level, level, level);
        }
        // Names hold eight bits per channel, so tiny differences from the floating-point
        // calculation do not matter.
        EXPECT_EQ(led.shownColor().name(), expected.name()) << row.index;
    }
}

TEST(MultiColorLedTest, PixmapFitsTheSmallestSide)
{
    QWidget parent;
    auto* led = new TestLed;
    led->setParent(&parent);
    QSignalSpy diameter(led, &CMultiColorLed::diameterChanged);
    led->setDiameter(16);
    led->setDiameter(16);
    // The second call repeats the value and must not signal. The first may be silent too, because
    // the default diameter follows the font height and can already be 16.
    EXPECT_LE(diameter.count(), 1);
    // In a 40 x 10 area the height is the limit: the pixmap has to be 10 x 10 although the
    // diameter was set to 16.
    led->setGeometry(0, 0, 40, 10);
    const QPixmap pixmap = led->createPixmap();
    EXPECT_EQ(pixmap.size(), QSize(10, 10));
    led->setColorIndex(3);
    const QImage shown = led->findChild<QLabel*>()->pixmap(Qt::ReturnByValue).toImage();
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(centre.name(), QColor(232, 28, 28).name());
}

TEST(MultiColorLedTest, LampDocumentIsValidAndRendersItsColour)
{
    TemporaryFolder folder;
    const QString svg = fileIn(folder, "lamp.svg");
    const QString png = fileIn(folder, "lamp.png");
    ASSERT_TRUE(write(svg, CMultiColorLed::lampSvg(QColor(245, 237, 65)).toUtf8()));
    // A failure here does not stop the test, whereas the conversion below must succeed because the
    // later checks read its PNG. Both programs have to be installed on the machine.
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", svg}), 0);
    ASSERT_EQ(QProcess::execute("rsvg-convert", {"-w", "64", "-h", "64", "-o", png, svg}), 0);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(32, 32).name(), QColor(245, 237, 65).name());
    EXPECT_EQ(image.pixelColor(32, 32).alpha(), 255);
}

// Rows of the grab that hold ink (pixels darker than the background).
QPair<int, int> inkRows(const QImage& image)
{
    // Stays at -1 when no pixel is dark enough, which lets the caller tell "no ink" from "ink in
    // row 0".
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                first = first < 0 ? y : first;
                last = y;
                // Leaves the column loop only: one dark pixel settles the row, and the scan goes
                // on with the next. Ink in rows 5 to 9 gives {5, 9}.
                break;
            }
    return {first, last};
}

TEST(VerticalLabelTest, SizeHintIsTransposedAndTextRunsTheRightWay)
{
    // The trailing spaces make the text long but leave ink at its start only, so the position of
    // the "M" shows which way the text runs.
    QLabel plain(QStringLiteral("M                    "));
    for (CVerticalLabel::ERotation rotation : {CVerticalLabel::rot_90, CVerticalLabel::rot_270}) {
        SCOPED_TRACE(int(rotation));
        CVerticalLabel label(plain.text());
        label.setProperty("rotation", int(rotation));
        EXPECT_EQ(label.getRotation(), rotation);
        EXPECT_EQ(label.sizeHint(), plain.sizeHint().transposed());
        EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint().transposed());
        label.resize(label.sizeHint());
        // Black on white keeps the ink below the grey limit of inkRows() and the background above
        // it, whatever the desktop theme is.
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label.setPalette(palette);
        label.setAutoFillBackground(true);
        const QImage image = grabOf(&label);
        const auto ink = inkRows(image);
        ASSERT_GE(ink.first, 0);
        // The "M" leads the text: at the top when it runs downwards.
        const int advance = QFontMetrics(label.font()).horizontalAdvance("M");
        if (rotation == CVerticalLabel::rot_270) {
            EXPECT_LT(ink.second, label.height() / 2);
            // Turned by a quarter, the letter's width lies along the vertical axis, so its rows
            // span at most its advance, with one pixel allowed for rounding.
            EXPECT_LE(ink.second - ink.first, advance + 1);
        } else {
            EXPECT_GT(ink.first, label.height() / 2);
        }
    }
    EXPECT_EQ(CVerticalLabel().text(), "Vertical Label");
}

TEST(RGBAColorDialogTest, ChannelSpinBoxDrivesTheColourWithoutLooping)
{
    CRGBAColorDialog dialog;
    dialog.setColor(QColor(0, 0, 0, 255));
    auto* red = dialog.findChild<QDoubleSpinBox*>("dsp_red");
    auto* redInteger = dialog.findChild<QSpinBox*>("spb_red");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(redInteger, nullptr);
    QSignalSpy changes(red, QOverload<double>::of(&QDoubleSpinBox::valueChanged));
    red->setValue(50.0);
    // The box works in percent, so 50 means 0.5. QColor keeps 16 bits per channel, hence a
    // tolerance of one step in 65535.
    EXPECT_NEAR(dialog.getColor().redF(), 0.5, 1.0 / 65535);
    EXPECT_EQ(redInteger->value(), 50);
    // The dialog keeps its controls in step with each other; one user change must give one signal,
    // not an echo from the value being written back.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(dialog.getColor().alpha(), 255);
    auto* preview = dialog.findChild<QFrame*>("frm_preview");
    ASSERT_NE(preview, nullptr);
    // Half of 255 is 127.5, which the style sheet shows rounded up to 128.
    EXPECT_TRUE(preview->styleSheet().contains("rgba(128, 0, 0, 255)")) << preview->styleSheet().toStdString();

    // The integer control moves the same channel.
    auto* alphaInteger = dialog.findChild<QSpinBox*>("spb_alpha");
    alphaInteger->setValue(25);
    EXPECT_NEAR(dialog.getColor().alphaF(), 0.25, 1.0 / 65535);
    EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox*>("dsp_alpha")->value(), 25.0);
}

} // namespace
