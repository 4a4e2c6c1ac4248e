/*
 * Tests the info dialog through its widgets, found by object name: the picture's size, the labels'
 * places and sizes, the settings of the three links, and what hovering, clicking and the keyboard
 * do. Each test builds its own TInfoDlg on the stack, so no dialog state passes from one test or
 * row to the next. The shell and sound recorders do outlive a test, so they are emptied just
 * before the action whose record is compared. After every test or row a check demands that no
 * window is still visible.
 */
#include "app/Addresses.h"
#include "app/Info.h"
#include "controls/HTTPLabel.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/CursorTable.h"
#include "platform/forms/FontStyleSet.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/RecordingSound.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Delivers the enter event straight to the widget and synchronously, so its effect can be checked
// on the next line without moving the real pointer. The three positions are the same point, so
// only the local one means anything.
void hover(QWidget* widget) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Qt Test runs the private slots in the order declared, and calls the slot with the same name plus
// _data first to get a test's rows.
class TestInfoDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void programPictureFillsItsPlace();
    void labelsSizeThemselves_data();
    void labelsSizeThemselves();
    void linksShareTheirSettings_data();
    void linksShareTheirSettings();
    void hoverChangesOnlyTheText_data();
    void hoverChangesOnlyTheText();
    void mailLinkOpensMail();
    void okIsTheOneDefaultButton();

private:
    RecordingShell m_shell;
    RecordingSound m_sound;
};

// Qt Test finds this by its name and calls it after every test function and every data row; the
// message lists the windows left over.
void TestInfoDialog::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestInfoDialog::programPictureFillsItsPlace() {
    TInfoDlg dialog;
    const auto* picture = GuiTest::find<QLabel>(dialog, "ProgramIcon");
    // A pixmap's size counts device pixels. Asking for 64 by 64 of both pixmap and label means
    // that, at a pixel ratio of 1, the picture leaves no gap and loses no edge.
    QCOMPARE(picture->pixmap().size(), QSize(64, 64));
    QCOMPARE(picture->size(), QSize(64, 64));
}

void TestInfoDialog::labelsSizeThemselves_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("designTopLeft");
    // Right edge, exclusive: design left plus design width. It stays 0 in left-aligned rows, where
    // it is not read.
    QTest::addColumn<int>("designRight");
    QTest::addColumn<bool>("rightAligned");

    QTest::newRow("lblProductName") << "lblProductName"
                                    << "Obolmeter 2004" << QPoint(88, 24) << 0 << false;
    QTest::newRow("lblProductVersion") << "lblProductVersion"
                                       << "Version: 1.0.2.12" << QPoint(88, 48) << 0 << false;
    // 28 + 47 here and 27 + 48 in the next row both give 75, so the two captions must end at the
    // same column however wide the font makes them.
    QTest::newRow("Copyright") << "Copyright"
                               << "Copyright:" << QPoint(28, 83) << 28 + 47 << true;
    QTest::newRow("Comments") << "Comments"
                              << "Webseite:" << QPoint(27, 104) << 27 + 48 << true;
    QTest::newRow("Label1") << "Label1"
                            << "Informationen:" << QPoint(8, 136) << 0 << false;
    QTest::newRow("HTTPMailto") << "HTTPMailto" << QString::fromUtf16(Addresses::RightsNotice)
                                << QPoint(88, 84) << 0 << false;
    QTest::newRow("HTTPWebsite") << "HTTPWebsite"
                                 << "www.obolmeter.example/" << QPoint(88, 104) << 0 << false;
    QTest::newRow("HTTPLabel1") << "HTTPLabel1"
                                << "www.bmg.bund.de/" << QPoint(88, 136) << 0 << false;
}

void TestInfoDialog::labelsSizeThemselves() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, designTopLeft);
    QFETCH(int, designRight);
    QFETCH(bool, rightAligned);

    TInfoDlg dialog;
    // Set before showing, so that the first two rows compare against known texts and the sizes are
    // worked out for them.
    dialog.lblProductName()->setText(QStringLiteral("Obolmeter 2004"));
    dialog.lblProductVersion()->setText(QStringLiteral("Version: 1.0.2.12"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();

    auto* label = dialog.findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    // Relative to the label's parent, so the final check against the panel's contents needs that
    // parent to be Panel1.
    const QRect area = label->geometry();
    QVERIFY(area.width() >= label->fontMetrics().horizontalAdvance(text));
    // One line high, as Qt lays out a line of that text.
    QCOMPARE(area.height(),
             label->fontMetrics().boundingRect(QRect(), Qt::TextSingleLine, text).height());
    // A wrapping label's size hint depends on the line width Qt picks for it, so it is no measure
    // of the one-line size.
    if (!label->wordWrap()) {
        QCOMPARE(area.size(), label->sizeHint());
    }
    QCOMPARE(area.top(), designTopLeft.y());
    if (rightAligned) {
        // QRect::right() is left + width - 1: a label that ends at the design edge 75 reports 74.
        QCOMPARE(area.right() + 1, designRight);
    } else {
        QCOMPARE(area.left(), designTopLeft.x());
    }
    // Nothing is cut off by the panel.
    QVERIFY(GuiTest::find<QFrame>(dialog, "Panel1")->contentsRect().contains(area));
    dialog.hide();
}

void TestInfoDialog::linksShareTheirSettings_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");

    QTest::newRow("mail") << "HTTPMailto" << QString::fromUtf16(Addresses::MakerMail);
    QTest::newRow("website") << "HTTPWebsite" << QString::fromUtf16(Addresses::MakerWebsite);
    QTest::newRow("health reform")
        << "HTTPLabel1" << QString::fromUtf16(Addresses::HealthReformInformation);
}

void TestInfoDialog::linksShareTheirSettings() {
    QFETCH(QString, name);
    QFETCH(QString, url);

    TInfoDlg dialog;
    auto* link = dialog.findChild<THTTPLabel*>(name);
    QVERIFY(link);
    QCOMPARE(link->Url(), url);
    QCOMPARE(link->toolTip(), url);
    QCOMPARE(link->Cursor(), CursorTable::Hand);
    QVERIFY(link->Transparent());
    QVERIFY(link->ShowUrlAsHint());
    QVERIFY(link->PlaySoundOnFocus());
    QCOMPARE(link->BGColorNormal(), ColorValue::White);
    QCOMPARE(link->BGColorHighlight(), 9074516u);
    // 10841658 is 0xA56E3A with red in the lowest byte: red 3A, green 6E, blue A5, the QColor
    // expected of the palette below.
    QCOMPARE(link->FontColorNormal(), 10841658u);
    QCOMPARE(link->FontColHighlightFocused(), ColorValue::White);
    QCOMPARE(link->FontColHighlightNoneFocused(), 0x0000FFu); // red
    QCOMPARE(link->fontStyle(), quint8(FontStyleSet::Bold));
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0x3A, 0x6E, 0xA5));
    QCOMPARE(link->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // The mail link shows the rights notice as its text, not its address, so only the web links
    // are compared with their URL.
    if (!url.startsWith(QStringLiteral("mailto:"))) {
        QCOMPARE(link->text(), Addresses::withoutScheme(url));
        // Guards against withoutScheme returning its input unchanged, which the comparison above
        // would accept.
        QVERIFY(!link->text().contains(QStringLiteral("://")));
    }
}

void TestInfoDialog::hoverChangesOnlyTheText_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<quint8>("style");

    QTest::newRow("active") << true << QColor(Qt::white)
                            << quint8(FontStyleSet::Bold | FontStyleSet::Underline);
    QTest::newRow("another application active")
        << false << QColor(Qt::red) << quint8(FontStyleSet::Underline);
}

void TestInfoDialog::hoverChangesOnlyTheText() {
    QFETCH(bool, active);
    QFETCH(QColor, text);
    QFETCH(quint8, style);

    TInfoDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    if (!active) {
        // With no active window the link must use its unfocused highlight, red and underlined but
        // not bold, and stay silent.
        QApplication::setActiveWindow(nullptr);
    }
    m_sound.played.clear();
    hover(GuiTest::find<THTTPLabel>(dialog, "HTTPWebsite"));
    QCOMPARE(
        GuiTest::find<THTTPLabel>(dialog, "HTTPWebsite")->palette().color(QPalette::WindowText),
        text);
    QCOMPARE(GuiTest::find<THTTPLabel>(dialog, "HTTPWebsite")->fontStyle(), style);
    QCOMPARE(m_sound.played.isEmpty(), !active);

    const QImage image = GuiTest::find<QFrame>(dialog, "Panel1")->grab().toImage();
    // The link's position within its parent serves as a pixel position in the panel's image, which
    // holds while Panel1 is the parent and the image has a pixel ratio of 1.
    const QPoint corner = GuiTest::find<THTTPLabel>(dialog, "HTTPWebsite")->geometry().topLeft();
    QCOMPARE(image.pixelColor(corner),
             GuiTest::find<QFrame>(dialog, "Panel1")->palette().color(QPalette::Window));
    dialog.hide();
}

void TestInfoDialog::mailLinkOpensMail() {
    TInfoDlg dialog;
    dialog.show();
    QVERIFY(GuiTest::find<THTTPLabel>(dialog, "HTTPMailto")
                ->toolTip()
                .startsWith(QStringLiteral("mailto:")));
    m_shell.opened.clear();
    QTest::mouseClick(GuiTest::find<THTTPLabel>(dialog, "HTTPMailto"), Qt::LeftButton, {},
                      QPoint(3, 3));
    // Comparing the whole list also fails if one click opens the address twice.
    QCOMPARE(m_shell.opened, QStringList{QString::fromUtf16(Addresses::MakerMail)});
    dialog.hide();
}

void TestInfoDialog::okIsTheOneDefaultButton() {
    TInfoDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(GuiTest::find<QPushButton>(dialog, "OKButton")->isDefault());
    // QDialog normally rejects on Escape; this dialog must stay open. The key has to come before
    // Return, which closes it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestInfoDialog)
#include "tst_infodialog.moc"
