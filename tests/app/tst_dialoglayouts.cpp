/*
 * Opens six dialogs one at a time and compares them with their design: the place, class and text
 * of the controls, the window's title, size, flags and font, the painted frames of the group
 * boxes, and the names a screen reader gets. The expected values stand in the _data methods;
 * open() turns the dialog name of a data row into a new dialog, which the test shows, measures and
 * hides. A control added to a dialog needs a row in controlsAtTheirPlaces_data() and a higher
 * count in everyControlHasAnAccessibleName_data().
 */
#include "app/Addresses.h"
#include "app/Info.h"
#include "app/Start.h"
#include "calculator/Main.h"
#include "calculator/Werte.h"
#include "controls/StringGrid.h"
#include "exemption/Antrag.h"
#include "ledger/liste.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/FontSubstitutes.h"
#include "tests/support/GuiTest.h"
#include "tests/support/LedgerLayout.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/WorkingDirectory.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// The dialog as its button in the start dialog opens it.
std::unique_ptr<QDialog> open(const QString& dialog) {
    // The names compared here are the values of the "dialog" column in the data methods, so a name
    // changed there must change here too.
    if (dialog == u"start") {
        return std::make_unique<TStartDlg>();
    }
    if (dialog == u"info") {
        return std::make_unique<TInfoDlg>();
    }
    if (dialog == u"calculator") {
        return std::make_unique<TMainDlg>();
    }
    if (dialog == u"antrag") {
        // An empty set of receipts is enough: the texts and places expected of this dialog are
        // those it has without any payments.
        return std::make_unique<TAntragDlg>(LedgerReceipts{});
    }
    if (dialog == u"werte") {
        // One year past the last one in the table, the same year that the expected title and texts
        // of "werte" are built from. The callback ignores the figures handed to it, as no test
        // enters any.
        return std::make_unique<TWerteDlg>(BurdenYears::last().year + 1, KnownYears(),
                                           [](const BurdenYear&) {});
    }
    // The ledger has no test of its own: each name not matched above ends here, so another dialog
    // needs its branch before this line.
    return std::make_unique<TListDlg>();
}

// The text of a control whatever its class: a group box keeps it as its title, the others are
// asked for a property named "text". A class without that property, such as a combo box or a tree,
// yields an invalid variant and so an empty string, which is what the rows without a text expect.
QString textOf(const QWidget* control) {
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        return group->title();
    }
    return control->property("text").toString();
}

// The window colour expected of the dialogs in windowsAsDesigned_data(), except for "info", which
// takes the button face colour.
const QColor DialogBackground(0xE7, 0xE8, 0xEC);

// A row's control by its name; a label sized to its text is named by sized().
struct Control {
    // Not explicit, so that a row can pass a bare string where a Control is wanted; such a control
    // must match its geometry exactly.
    Control(const char* controlName, bool sized = false)
        : name(controlName)
        , sizedToText(sized) {}

    // Only the pointer is kept. The string has to live until row() has copied it into the test
    // data, which matters for the names put together at run time for "werte".
    const char* name;
    bool sizedToText;
};

Control sized(const char* name) {
    return {name, true};
}

// What a group box paints itself, its frame and its caption, without its children: every pixel
// that differs from its background.
QImage ownInk(QGroupBox* box) {
    // The picture starts out in the very colour it is compared with below, so a pixel the box
    // leaves unpainted counts as background and not as ink.
    const QColor background = box->palette().color(box->backgroundRole());
    QImage picture(box->size(), QImage::Format_RGB32);
    picture.fill(background);
    // Empty render flags leave out both the window background and the children, which the default
    // flags would draw. With the children in the picture, each control would seem to touch ink of
    // its own.
    box->render(&picture, {}, {}, QWidget::RenderFlags());
    // One bit for each pixel, 1 for ink. A new QImage has undefined contents, so the loop must
    // write the zeros as well as the ones.
    QImage ink(box->size(), QImage::Format_Mono);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ink.setPixel(x, y, picture.pixelColor(x, y) != background);
        }
    }
    return ink;
}

// A point outside the picture counts as not inked, so callers may pass rectangles that reach over
// its edge, as a control's geometry widened by one pixel can.
bool inked(const QImage& ink, int x, int y) {
    return ink.rect().contains(x, y) && ink.pixelIndex(x, y) == 1;
}

// The frame's top line: the first row inked over at least half the width.
int frameTopLine(const QImage& ink) {
    for (int y = 0; y < ink.height(); ++y) {
        int inkedPixels = 0;
        for (int x = 0; x < ink.width(); ++x) {
            inkedPixels += inked(ink, x, y);
        }
        // Half the width, because the caption interrupts the line, while a row that only cuts
        // through letters of the caption stays below that. In a box 377 wide, 189 inked pixels are
        // enough (378 >= 377) and 188 are not (376).
        if (2 * inkedPixels >= ink.width()) {
            return y;
        }
    }
    // No row qualifies, for instance when the box paints no frame; the test checks for this before
    // it uses the row number.
    return -1;
}

// Where the row's line is broken: the columns between the run of ink it starts with and the run
// it ends with; none for a whole line.
QRect lineBreak(const QImage& ink, int y) {
    // Walks over blank pixels at the edge, then over the first run of ink. In a row 10 wide with
    // ink at 1 to 3 and 6 to 8, left stops at 4.
    int left = 0;
    while (left < ink.width() && !inked(ink, left, y)) {
        ++left;
    }
    while (left < ink.width() && inked(ink, left, y)) {
        ++left;
    }
    // The same from the other end: in that row right stops at 5, and the break is columns 4 to 5.
    // Ink inside the break, where letters cross the line, does not shorten it, since only the
    // outer runs are walked.
    int right = ink.width() - 1;
    while (right >= 0 && !inked(ink, right, y)) {
        --right;
    }
    while (right >= 0 && inked(ink, right, y)) {
        --right;
    }
    // In a whole line both walks pass over the same run and cross, so right ends up left of left.
    // An empty row crosses them as well. The null rectangle has width 0, which the caller tests
    // for.
    return right >= left ? QRect(left, y, right - left + 1, 1) : QRect();
}

// The first inked pixel in the rectangle, row by row; none gives (-1, -1).
QPoint firstInk(const QImage& ink, const QRect& area) {
    // QRect's bottom() and right() are the last row and column inside it, hence <=. A rectangle of
    // height 0 has its bottom above its top, so the loop does not run and no ink is found.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (inked(ink, x, y)) {
                return {x, y};
            }
        }
    }
    // No pixel of a picture has a negative x, so callers need to look only at the sign of x.
    return {-1, -1};
}

} // namespace

// Qt Test runs each test once for every row of the _data method that bears its name. The rows
// share the members below but no dialog: each run opens its own and destroys it on return, also
// when a failed check returns early.
class TestDialogLayouts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Called by Qt Test after each run of a test, with or without data rows.
    void cleanup();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void windowsAsDesigned_data();
    void windowsAsDesigned();
    void groupBoxFramesClearOfTheirControls_data();
    void groupBoxFramesClearOfTheirControls();
    void everyControlHasAnAccessibleName_data();
    void everyControlHasAnAccessibleName();

private:
    // The ledger and the calculator read and write their files in the current directory.
    WorkingDirectory m_directory;
    // These two and the directory are members rather than locals of a test, so they stand before
    // the first dialog is opened and until after the last one is gone.
    RecordingShell m_shell;
    RecordingSound m_sound;
};

void TestDialogLayouts::cleanup() {
    // A window still visible here would carry over into the next row, so the row that left it
    // fails, with the visible windows listed in the message.
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestDialogLayouts::controlsAtTheirPlaces_data() {
    // The columns must be declared in the order in which row() streams its values, and QFETCH
    // finds them by these names and types.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("name");
    // A byte array, as inherits() takes the class name as const char*. A base class will do: a row
    // saying "QFrame" also accepts a class derived from it.
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("parent");
    // Relative to the parent widget named in the column before, not to the dialog.
    QTest::addColumn<QRect>("geometry");
    // A label sized to its text keeps the top and the edge of its alignment of the geometry.
    QTest::addColumn<bool>("sizedToText");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    // Captured by reference in row(), so each assignment below switches the dialog for all rows
    // after it, up to the next assignment.
    QString dialog;
    // A text or tool tip left out is still compared: the control must then have an empty one. To
    // pass a tool tip for a control without text, a row gives {} for the text.
    const auto row = [&dialog](Control control, const char* kind, const char* parent,
                               QRect geometry, const QString& text = {},
                               const QString& toolTip = {}) {
        // The dialog's name is part of the row's tag, because names such as "Label1" and
        // "GroupBox1" occur in several dialogs and would otherwise give equal tags.
        QTest::addRow("%s %s", qPrintable(dialog), control.name)
            << dialog << QString::fromLatin1(control.name) << QByteArray(kind)
            << QString::fromLatin1(parent) << geometry << control.sizedToText << text << toolTip;
    };

    dialog = QStringLiteral("start");
    // The two advert rows below expect the first entry of the list, in the label for its text and
    // in the one for its address.
    const Addresses::Advert& advert = Addresses::Adverts.front();
    row("Label1", "QLabel", "TStartDlg", {40, 8, 377, 57},
        QStringLiteral("Berechnen und verwalten Sie Ihre bisherigen Zuzahlungen für Arzt- und "
                       "Zahnarztbesuche, Medikamente, häusliche Krankenpflege, Verband-, Heil- "
                       "und Hilfsmittel, Fahrtkosten, Krankenhausbehandlung, ambulante und "
                       "stationäre Rehabilitation"));
    row("btnOne", "QPushButton", "TStartDlg", {40, 72, 377, 73},
        QStringLiteral("Höhe der Zuzahlung berechnen"));
    row("btnTwo", "QPushButton", "TStartDlg", {40, 160, 377, 73},
        QStringLiteral("Bisherige Zuzahlungen verwalten"));
    row("btnInfo", "QPushButton", "TStartDlg", {40, 320, 121, 33}, QStringLiteral("Info"));
    row("GroupBox1", "QGroupBox", "TStartDlg", {40, 251, 377, 57},
        QStringLiteral(" Werbung in eigener Sache "));
    row("lblWerbetext", "QLabel", "GroupBox1", {2, 19, 373, 13}, QString::fromUtf16(advert.text));
    row("lblWerbeURL", "THTTPLabel", "GroupBox1", {2, 38, 373, 17}, QString::fromUtf16(advert.url));
    row("btnClose", "QPushButton", "TStartDlg", {296, 320, 121, 33}, QStringLiteral("Beenden"));

    dialog = QStringLiteral("info");
    // The link labels of this dialog show one thing and point to another: the text is a notice or
    // an address without its scheme, while the tool tip must give the full address.
    const QString mail = QString::fromUtf16(Addresses::MakerMail);
    const QString website = QString::fromUtf16(Addresses::MakerWebsite);
    const QString information = QString::fromUtf16(Addresses::HealthReformInformation);
    row("Panel1", "QFrame", "TInfoDlg", {8, 8, 281, 161});
    row("ProgramIcon", "QLabel", "Panel1", {8, 8, 64, 64});
    row(sized("lblProductName"), "QLabel", "Panel1", {88, 24, 63, 13},
        QStringLiteral("Produktname"));
    // Texts are compared before the dialog is shown, and at that point this label has its own name
    // as its text.
    row(sized("lblProductVersion"), "QLabel", "Panel1", {88, 48, 82, 13},
        QStringLiteral("lblProductVersion"));
    row(sized("Copyright"), "QLabel", "Panel1", {28, 83, 47, 13}, QStringLiteral("Copyright:"));
    row(sized("HTTPMailto"), "THTTPLabel", "Panel1", {88, 84, 139, 13},
        QString::fromUtf16(Addresses::RightsNotice), mail);
    row(sized("Comments"), "QLabel", "Panel1", {27, 104, 48, 13}, QStringLiteral("Webseite:"));
    row(sized("HTTPWebsite"), "THTTPLabel", "Panel1", {88, 104, 128, 13},
        Addresses::withoutScheme(website), website);
    row("Bevel1", "QFrame", "Panel1", {7, 127, 265, 1});
    row(sized("Label1"), "QLabel", "Panel1", {8, 136, 67, 13}, QStringLiteral("Informationen:"));
    row(sized("HTTPLabel1"), "THTTPLabel", "Panel1", {88, 136, 174, 13},
        Addresses::withoutScheme(information), information);
    row("OKButton", "QPushButton", "TInfoDlg", {111, 180, 75, 25}, QStringLiteral("OK"));

    dialog = QStringLiteral("calculator");
    const QString euro = QStringLiteral("€");
    const QString zero = QStringLiteral("0");
    row("GroupBox1", "QGroupBox", "TMainDlg", {8, 8, 357, 409}, QStringLiteral(" Erklärung "));
    row("Edit", "QTextEdit", "GroupBox1", {16, 32, 325, 361});
    // Between the caption and the text, shown for a year after 2004.
    row("Label13", "ElidedLabel", "GroupBox1", {16, 17, 325, 13});
    row("GroupBox2", "QGroupBox", "TMainDlg", {380, 8, 385, 55}, QStringLiteral(" Zur Person "));
    // Width and height are 0 because nothing reads them: for a label sized to its text and aligned
    // left, only the left edge 36 and the top 20 are compared. A label aligned right needs a true
    // width, as its right edge is worked out from it.
    row(sized("Label1"), "QLabel", "GroupBox2", {36, 20, 0, 0},
        QStringLiteral("Mein jährliches Bruttoeinkommen:"));
    row("ed_jbl", "QLineEdit", "GroupBox2", {285, 16, 80, 21}, zero);
    row(sized("Label2"), "QLabel", "GroupBox2", {369, 19, 0, 0}, euro);
    // Under the own income, whose field it disables.
    row("grundsicherung", "QCheckBox", "GroupBox2", {18, 35, 260, 17},
        QStringLiteral("Wir erhalten Bürgergeld, Grundsicherung o. Ä."),
        QStringLiteral("Wir erhalten Bürgergeld, Grundsicherung oder Sozialhilfe"));
    row("GroupBox3", "QGroupBox", "TMainDlg", {380, 66, 385, 87},
        QStringLiteral(" Lebenspartner "));
    row("partner", "QCheckBox", "GroupBox3", {18, 24, 300, 17},
        QStringLiteral("Ich lebe mit meinem Ehepartner zusammen:"));
    row(sized("Label3"), "QLabel", "GroupBox3", {36, 52, 0, 0},
        QStringLiteral("Jährliches Bruttoeinkommen des Lebenspartners:"));
    row("ed_jbl_partner", "QLineEdit", "GroupBox3", {285, 48, 80, 21}, zero);
    row(sized("Label7"), "QLabel", "GroupBox3", {369, 52, 0, 0}, euro);
    row("GroupBox4", "QGroupBox", "TMainDlg", {380, 157, 385, 92}, QStringLiteral(" Kinder "));
    row(sized("Label4"), "QLabel", "GroupBox4", {36, 24, 0, 0},
        QStringLiteral("Anzahl der im Haushalt lebenden Kinder:"));
    row("ed_kinder", "QLineEdit", "GroupBox4", {332, 20, 30, 21}, zero);
    row(sized("Label5"), "QLabel", "GroupBox4", {36, 56, 0, 0},
        QStringLiteral("Jährliches Bruttoeinkommen der Kinder:"));
    row("ed_jbl_kinder", "QLineEdit", "GroupBox4", {284, 52, 80, 21}, zero);
    row(sized("Label8"), "QLabel", "GroupBox4", {369, 56, 0, 0}, euro);
    row("GroupBox5", "QGroupBox", "TMainDlg", {380, 254, 385, 60}, QStringLiteral(" Erkrankung "));
    row("chronisch", "QCheckBox", "GroupBox5", {18, 24, 300, 17},
        QStringLiteral("In der Familie liegt eine chronische Erkrankung vor."));
    row("GroupBox6", "QGroupBox", "TMainDlg", {380, 319, 385, 98}, QStringLiteral(" Ergebnis "));
    row(sized("Label6"), "QLabel", "GroupBox6", {24, 24, 0, 0},
        QStringLiteral("Bei der Berechnung wird ein Freibetrag berücksichtigt:"));
    row("freibetrag", "QLineEdit", "GroupBox6", {284, 20, 80, 21}, zero);
    row(sized("Label9"), "QLabel", "GroupBox6", {369, 24, 0, 0}, euro);
    // The line break belongs to the text, so the label's size hint, which its size is compared
    // with, is two lines high.
    row(sized("Label11"), "QLabel", "GroupBox6", {24, 54, 0, 0},
        QStringLiteral("Die pro Jahr zumutbare finanzielle\n"
                       "Belastung der Zuzahlungen beträgt:"));
    row("betrag", "QLineEdit", "GroupBox6", {255, 56, 108, 24}, zero);
    row(sized("Label10"), "QLabel", "GroupBox6", {369, 60, 0, 0}, euro);
    // Under the limit, where the year's figures are not the table's.
    row("Label14", "ElidedLabel", "GroupBox6", {24, 82, 339, 13});
    row("btnStart", "QPushButton", "TMainDlg", {596, 432, 171, 25},
        QStringLiteral("Zuzahlung berechnen"));
    // Between "Schließen" and "Zuzahlung berechnen", the label keeping its right edge.
    row(sized("Label12"), "QLabel", "TMainDlg", {372, 438, 89, 13},
        QStringLiteral("Regeln des Jahres:"));
    // Wide enough for "2027 (eigene Werte)".
    row("jahr", "QComboBox", "TMainDlg", {465, 434, 123, 21}, {},
        QStringLiteral("2004: erster Angehöriger 4.347 €, jeder weitere 3.648 €, Regelbedarf je "
                       "nach Land"));
    row("btnCancel", "QPushButton", "TMainDlg", {292, 432, 75, 25}, QStringLiteral("Schließen"));
    row("btnPrint", "QPushButton", "TMainDlg", {24, 432, 129, 25},
        QStringLiteral("Information drucken"));

    dialog = QStringLiteral("ledger");
    // The ledger's rows come from a shared table, where being sized to the text is a value known
    // only at run time; hence the constructor instead of sized().
    for (const LedgerLayout::Control& control : LedgerLayout::controls()) {
        row(Control(control.name, control.sizedToText), control.kind, control.parent,
            control.design, control.text, control.toolTip);
    }

    dialog = QStringLiteral("antrag");
    // Parents are compared by object name, and this dialog's name lacks the T of its class
    // TAntragDlg. The same goes for "WerteDlg" further down.
    row("GroupBox1", "QGroupBox", "AntragDlg", {8, 8, 372, 490}, QStringLiteral(" Berechnung "));
    // The ampersand that marks the shortcut letter is part of the text property, so it belongs in
    // the expected text.
    row("Label1", "QLabel", "GroupBox1", {14, 26, 32, 13}, QStringLiteral("&Jahr:"));
    // Wide enough for "2027 (eigene Werte)" and "2027 – Werte fehlen".
    row("jahr", "QComboBox", "GroupBox1", {50, 22, 130, 21});
    row("berechnung", "QTreeWidget", "GroupBox1", {14, 52, 344, 214});
    row("lblErgebnis", "QLabel", "GroupBox1", {14, 272, 344, 40},
        QStringLiteral("Bitte zuerst die Belastungsgrenze berechnen."));
    row("lblAntrag", "QLabel", "GroupBox1", {14, 318, 344, 56});
    row("vorauszahlung", "QCheckBox", "GroupBox1", {14, 380, 344, 17},
        QStringLiteral("Befreiung im Voraus gegen Vor&auszahlung beantragen"));
    row("lblZuzahlungen", "QLabel", "GroupBox1", {14, 406, 344, 70},
        QStringLiteral(
            "Es zählen nur die gesetzlichen Zuzahlungen: für Arznei-, Verband-, Heil- und "
            "Hilfsmittel, Krankenhaus und Reha, häusliche Krankenpflege, Fahrkosten. Nicht dazu "
            "gehören der Eigenanteil beim Zahnersatz, Mehrkosten über dem Festbetrag, "
            "Aufzahlungen, Privatrezepte und frei gekaufte Arzneimittel."));
    row("seiten", "QTabWidget", "AntragDlg", {388, 8, 364, 490});
    // From here on the parents are the pages of the tab widget, so places start again at each
    // page's corner: "Label2" and "Label21" share {10, 16, 132, 13} on different pages.
    row("Label2", "QLabel", "SeiteAntragsteller", {10, 16, 132, 13}, QStringLiteral("&Name:"));
    // A field is 8 pixels taller than its label and starts 4 higher, which puts both on one
    // middle: 12 + 21 / 2 and 16 + 13 / 2 are both 22.5. The next pair follows 28 pixels down.
    row("ed_name", "QLineEdit", "SeiteAntragsteller", {146, 12, 202, 21});
    row("Label3", "QLabel", "SeiteAntragsteller", {10, 44, 132, 13}, QStringLiteral("&Vorname:"));
    row("ed_vorname", "QLineEdit", "SeiteAntragsteller", {146, 40, 202, 21});
    row("Label4", "QLabel", "SeiteAntragsteller", {10, 72, 132, 13},
        QStringLiteral("&Geburtsdatum:"));
    row("ed_geburtsdatum", "QLineEdit", "SeiteAntragsteller", {146, 68, 202, 21});
    row("Label5", "QLabel", "SeiteAntragsteller", {10, 100, 132, 13},
        QStringLiteral("&Straße, Hausnummer:"));
    row("ed_strasse", "QLineEdit", "SeiteAntragsteller", {146, 96, 202, 21});
    row("Label6", "QLabel", "SeiteAntragsteller", {10, 128, 132, 13}, QStringLiteral("&PLZ, Ort:"));
    row("ed_ort", "QLineEdit", "SeiteAntragsteller", {146, 124, 202, 21});
    row("Label7", "QLabel", "SeiteAntragsteller", {10, 156, 132, 13},
        QStringLiteral("Tele&fon (freiwillig):"));
    row("ed_telefon", "QLineEdit", "SeiteAntragsteller", {146, 152, 202, 21});
    row("Label8", "QLabel", "SeiteAntragsteller", {10, 184, 132, 13},
        QStringLiteral("Versichertenn&ummer:"));
    row("ed_versichertennummer", "QLineEdit", "SeiteAntragsteller", {146, 180, 202, 21});
    row("Label9", "QLabel", "SeiteAntragsteller", {10, 212, 132, 13},
        QStringLiteral("&IBAN (freiwillig):"));
    row("ed_iban", "QLineEdit", "SeiteAntragsteller", {146, 208, 202, 21});
    row("Label10", "QLabel", "SeiteAntragsteller", {10, 240, 132, 13},
        QStringLiteral("K&ontoinhaber (freiwillig):"));
    row("ed_kontoinhaber", "QLineEdit", "SeiteAntragsteller", {146, 236, 202, 21});
    row("lblBescheid", "QLabel", "SeiteAntragsteller", {10, 268, 338, 28},
        QStringLiteral("Bei Bürgergeld, Grundsicherung oder Sozialhilfe der letzte Bescheid (er "
                       "ersetzt die Nachweise der Einnahmen):"));
    row("Label11", "QLabel", "SeiteAntragsteller", {10, 300, 132, 13},
        QStringLiteral("&Bescheid vom:"));
    row("ed_bescheid_datum", "QLineEdit", "SeiteAntragsteller", {146, 296, 202, 21});
    row("Label12", "QLabel", "SeiteAntragsteller", {10, 328, 132, 13},
        QStringLiteral("ausgest&ellt von:"));
    row("ed_bescheid_stelle", "QLineEdit", "SeiteAntragsteller", {146, 324, 202, 21});
    row("Label13", "QLabel", "SeiteAntragsteller", {10, 384, 338, 40},
        QStringLiteral("Die Angaben werden in der Datei antrag.obm neben den Zuzahlungen "
                       "gespeichert und nur in den Antrag gedruckt."));
    row("lblHaushalt", "QLabel", "SeiteHaushalt", {10, 8, 338, 54},
        QStringLiteral("Zum Haushalt zählen der Ehepartner oder eingetragene Lebenspartner und die "
                       "Kinder, die unter 18 oder familienversichert sind, nicht aber ein "
                       "unverheirateter Partner. Wer zählt, folgt aus der Berechnung."));
    row("haushalt", "QTreeWidget", "SeiteHaushalt", {10, 64, 338, 92});
    // On this page the pairs of label and field follow each other every 25 pixels: 166, 191, 216
    // and so on to 291, each field again 4 higher than its label.
    row("Label14", "QLabel", "SeiteHaushalt", {10, 166, 122, 13}, QStringLiteral("&Name:"));
    row("ed_person_name", "QLineEdit", "SeiteHaushalt", {136, 162, 212, 21});
    row("Label15", "QLabel", "SeiteHaushalt", {10, 191, 122, 13}, QStringLiteral("&Vorname:"));
    row("ed_person_vorname", "QLineEdit", "SeiteHaushalt", {136, 187, 212, 21});
    row("Label16", "QLabel", "SeiteHaushalt", {10, 216, 122, 13}, QStringLiteral("&Geburtsdatum:"));
    row("ed_person_geburtsdatum", "QLineEdit", "SeiteHaushalt", {136, 212, 212, 21});
    row("Label17", "QLabel", "SeiteHaushalt", {10, 241, 122, 13}, QStringLiteral("Ve&rhältnis:"));
    row("person_verhaeltnis", "QComboBox", "SeiteHaushalt", {136, 237, 212, 21});
    row("Label18", "QLabel", "SeiteHaushalt", {10, 266, 122, 13}, QStringLiteral("Krankenka&sse:"));
    row("ed_person_kasse", "QLineEdit", "SeiteHaushalt", {136, 262, 212, 21});
    row("Label19", "QLabel", "SeiteHaushalt", {10, 291, 122, 13},
        QStringLiteral("Versichertenn&ummer:"));
    row("ed_person_versichertennummer", "QLineEdit", "SeiteHaushalt", {136, 287, 212, 21});
    row("person_chronisch", "QCheckBox", "SeiteHaushalt", {10, 314, 338, 17},
        QStringLiteral("s&chwerwiegend chronisch krank"),
        QStringLiteral("In Dauerbehandlung wegen derselben Krankheit (ein Jahr lang mindestens "
                       "einmal im Quartal) und Pflegegrad 3 bis 5, ein GdB oder eine MdE von "
                       "mindestens 60, oder ohne ständige Behandlung droht eine Verschlechterung"));
    // Set in by 18 pixels from the check box above it, at 28 instead of 10.
    row("Label20", "QLabel", "SeiteHaushalt", {28, 340, 56, 13}, QStringLiteral("Nach&weis:"));
    row("person_nachweis", "QComboBox", "SeiteHaushalt", {88, 336, 260, 21});
    row("person_einnahmen", "QCheckBox", "SeiteHaushalt", {10, 364, 338, 17},
        QStringLiteral("hat eigene &Einnahmen (Nachweis liegt bei)"));
    row("lblHinweis", "QLabel", "SeiteHaushalt", {10, 384, 338, 80});
    row("Label21", "QLabel", "SeiteKrankenkasse", {10, 16, 132, 13}, QStringLiteral("&Name:"));
    row("ed_kasse", "QLineEdit", "SeiteKrankenkasse", {146, 12, 202, 21});
    row("Label22", "QLabel", "SeiteKrankenkasse", {10, 44, 132, 13},
        QStringLiteral("&Straße oder Postfach:"));
    row("ed_kasse_strasse", "QLineEdit", "SeiteKrankenkasse", {146, 40, 202, 21});
    row("Label23", "QLabel", "SeiteKrankenkasse", {10, 72, 132, 13}, QStringLiteral("&PLZ, Ort:"));
    row("ed_kasse_ort", "QLineEdit", "SeiteKrankenkasse", {146, 68, 202, 21});
    row("lblKasse", "QLabel", "SeiteKrankenkasse", {10, 100, 338, 54},
        QStringLiteral("An diese Anschrift geht der Antrag; im Brief steht sie im Anschriftfeld "
                       "für einen Fensterumschlag. Sie steht auf den Schreiben der Krankenkasse "
                       "und auf ihren Internetseiten."));
    row("btnDrucken", "QPushButton", "AntragDlg", {8, 507, 129, 25},
        QStringLiteral("Antrag &drucken …"),
        QStringLiteral("Antrag und Aufstellung der Zuzahlungen drucken"));
    row("lblPruefung", "QLabel", "AntragDlg", {145, 503, 524, 32});
    row("btnSchliessen", "QPushButton", "AntragDlg", {677, 507, 75, 25},
        QStringLiteral("Schließen"));

    dialog = QStringLiteral("werte");
    // Taken from the table as in open(), not written out, so these texts still match after a year
    // is added to the table. The two expressions must stay the same.
    const QString year = QString::number(BurdenYears::last().year + 1);
    row("Label1", "QLabel", "WerteDlg", {12, 10, 416, 42},
        QStringLiteral("Für %1 sind in diesem Programm noch keine Werte hinterlegt. Ihre "
                       "Krankenkasse nennt sie in ihrem Schreiben zur Befreiung von Zuzahlungen "
                       "oder auf ihrer Internetseite unter „Belastungsgrenze %1“. Bitte in ganzen "
                       "Euro eintragen.")
            .arg(year));
    // Field name and label text of the three lines of input. The texts hold umlauts in plain char
    // strings and are therefore read with fromUtf8() below.
    const QList<std::pair<const char*, const char*>> figures = {
        {"ed_ehepartner", "Freibetrag für den &Ehepartner oder eingetragenen Lebenspartner:"},
        {"ed_kind", "Freibetrag je &Kind:"},
        {"ed_regelbedarf", "&Regelbedarf der Stufe 1 im Monat:"}};
    // The short names used in the tool tips, in the same order as the figures above; both lists
    // are read with one index.
    const QStringList names = {QStringLiteral("Freibetrag für den Ehepartner"),
                               QStringLiteral("Freibetrag je Kind"),
                               QStringLiteral("Regelbedarf der Stufe 1")};
    // Each line sits 30 pixels below the one before: the labels at 66, 96 and 126, the fields at
    // 62, 92 and 122.
    for (int figure = 0; figure < figures.size(); ++figure) {
        // Labels are numbered by column: 2 to 4 stand before the fields and 5 to 7 are the units
        // behind them, so figure 1 has "Label3" and "Label6". The arrays are named variables
        // because Control holds only a pointer into them.
        const QByteArray label = "Label" + QByteArray::number(figure + 2);
        const QByteArray unit = "Label" + QByteArray::number(figure + 5);
        row(label.constData(), "QLabel", "WerteDlg", {12, 66 + 30 * figure, 300, 13},
            QString::fromUtf8(figures[figure].second));
        // The field has to start empty, unlike the calculator's amount fields, which start with 0.
        row(figures[figure].first, "QLineEdit", "WerteDlg", {322, 62 + 30 * figure, 80, 21}, {},
            QStringLiteral("%1 %2: steht im Schreiben Ihrer Krankenkasse zur Befreiung von "
                           "Zuzahlungen oder auf ihrer Internetseite unter „Belastungsgrenze %2“.")
                .arg(names[figure], year));
        row(unit.constData(), "QLabel", "WerteDlg", {406, 66 + 30 * figure, 10, 13}, euro);
    }
    row("Label8", "QLabel", "WerteDlg", {12, 152, 416, 26},
        QStringLiteral("Die Werte werden in der Datei werte.obm gespeichert und überall, wo mit "
                       "ihnen gerechnet wird, als „%1 (eigene Werte)“ gekennzeichnet.")
            .arg(year));
    row("btnOK", "QPushButton", "WerteDlg", {252, 180, 95, 25}, QStringLiteral("Übernehmen"));
    // Ends at 353 + 75 = 428, in line with the right edge of the texts, 12 + 416.
    row("btnCancel", "QPushButton", "WerteDlg", {353, 180, 75, 25}, QStringLiteral("Abbrechen"));
}

// Texts as the dialog is created, places once it is shown.
void TestDialogLayouts::controlsAtTheirPlaces() {
    QFETCH(QString, dialog);
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(bool, sizedToText);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);

    // A new dialog for every single control, so no row sees what an earlier one changed.
    const std::unique_ptr<QDialog> opened = open(dialog);
    // Searches at any depth, so controls in group boxes and on tab pages are found from the
    // dialog; the parent's name is checked separately.
    auto* control = opened->findChild<QWidget*>(name);
    QVERIFY(control);
    QVERIFY(control->inherits(kind.constData()));
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(textOf(control), text);
    QCOMPARE(control->toolTip(), toolTip);

    opened->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened.get()));
    // No part of the control may be cut off by its parent. For a label sized to its text this is
    // the check that catches a text grown too long for its place.
    QVERIFY(control->parentWidget()->rect().contains(control->geometry()));
    if (!sizedToText) {
        QCOMPARE(control->geometry(), geometry);
        opened->hide();
        return;
    }
    // Alignment, word wrap and size hint are a label's, so a row that marks another kind of
    // control as sized fails here.
    const auto* label = qobject_cast<QLabel*>(control);
    QVERIFY(label);
    const QRect area = label->geometry();
    QCOMPARE(area.top(), geometry.top());
    // The edge the text is aligned to is the fixed one; the opposite edge depends on the font's
    // widths and is not compared.
    if (label->alignment() & Qt::AlignRight) {
        QCOMPARE(area.right(), geometry.right());
    } else {
        QCOMPARE(area.left(), geometry.left());
    }
    // A wrapped text has no single natural width. It is laid out at the label's present width and
    // only has to fit, while an unwrapped label must have exactly its size hint.
    if (label->wordWrap()) {
        const QRect needed =
            label->fontMetrics().boundingRect(QRect(QPoint(), area.size()), Qt::TextWordWrap, text);
        QVERIFY(needed.width() <= area.width() && needed.height() <= area.height());
    } else {
        QCOMPARE(area.size(), label->sizeHint());
    }
    opened->hide();
}

void TestDialogLayouts::windowsAsDesigned_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("background");
    // Beside the close box, which every dialog has.
    QTest::addColumn<bool>("systemMenu");
    QTest::addColumn<bool>("minimizeAndMaximize");
    // The object names of all default buttons, joined by commas; an empty string means that the
    // dialog may have none.
    QTest::addColumn<QString>("defaultButton");

    QTest::newRow("start") << QStringLiteral("start") << QStringLiteral("Obolmeter 2004")
                           << QSize(458, 372) << DialogBackground << true << false << QString();
    // The one dialog here without a system menu, and so the one that must have no window icon.
    QTest::newRow("info") << QStringLiteral("info") << QStringLiteral("Info") << QSize(298, 213)
                          << ColorValue::resolve(ColorValue::ButtonFace) << false << false
                          << QStringLiteral("OKButton");
    QTest::newRow("calculator") << QStringLiteral("calculator")
                                << QStringLiteral(
                                       "Obolmeter 2004 - Berechnung der Höhe der Zuzahlung")
                                << QSize(782, 477) << DialogBackground << true << true << QString();
    QTest::newRow("ledger") << QStringLiteral("ledger")
                            << QStringLiteral("Obolmeter - Eingabe der bisherigen Zuzahlungen")
                            << QSize(783, 507) << DialogBackground << true << true << QString();
    QTest::newRow("antrag") << QStringLiteral("antrag")
                            << QStringLiteral("Antrag auf Befreiung von Zuzahlungen")
                            << QSize(760, 540) << DialogBackground << true << false << QString();
    QTest::newRow("werte")
        << QStringLiteral("werte")
        << QStringLiteral("Werte für %1 eintragen").arg(BurdenYears::last().year + 1)
        << QSize(440, 212) << DialogBackground << true << false << QStringLiteral("btnOK");
}

void TestDialogLayouts::windowsAsDesigned() {
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QColor, background);
    QFETCH(bool, systemMenu);
    QFETCH(bool, minimizeAndMaximize);
    QFETCH(QString, defaultButton);

    const std::unique_ptr<QDialog> opened = open(dialog);
    QCOMPARE(opened->windowTitle(), title);
    // Read before the dialog is shown, so this is the size the dialog gives itself, not one the
    // window system has settled on.
    QCOMPARE(opened->size(), size);
    QCOMPARE(opened->palette().color(QPalette::Window), background);
    const Qt::WindowFlags flags = opened->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // The program picture sits in the system menu's box. Qt gives every window with a close box
    // a system menu where the window system has no dialog frame without one.
    QCOMPARE(!opened->windowIcon().isNull(), systemMenu);
    if (systemMenu) {
        QVERIFY(flags & Qt::WindowSystemMenuHint);
    }
    QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), minimizeAndMaximize);
    QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), minimizeAndMaximize);
    // The border is fixed: only maximising changes the size, never below the design.
    if (!minimizeAndMaximize) {
        // Equal minimum and maximum sizes are what fixes the border here. Dialogs that can be
        // maximised are held to the weaker check at the end.
        QCOMPARE(opened->minimumSize(), size);
        QCOMPARE(opened->maximumSize(), size);
    }
    // All default buttons are collected, not just the first, so a second one shows up in the
    // comparison as "a,b" instead of going unnoticed.
    QStringList defaults;
    for (const QPushButton* button : opened->findChildren<QPushButton*>()) {
        if (button->isDefault()) {
            defaults.append(button->objectName());
        }
    }
    QCOMPARE(defaults.join(u','), defaultButton);

    // The expected family goes through the same substitution as the dialogs' fonts, so the check
    // holds whether or not the Windows face is installed.
    QCOMPARE(opened->font().family(), FontSubstitutes::face(QStringLiteral("MS Sans Serif")));
    QCOMPARE(opened->font().pixelSize(), 11);

    opened->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened.get()));
    const QPoint offCentre =
        opened->frameGeometry().center() - opened->screen()->availableGeometry().center();
    // QRect::center() drops half pixels, so two centres can differ slightly without a fault. The
    // sum of both distances counts: 1 and 1 pass, 2 and 1 do not.
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    // Asked once more after showing, when layouts have had their say: a minimum above the design
    // would keep the dialog from its designed size.
    QVERIFY(opened->minimumSize().width() <= size.width());
    QVERIFY(opened->minimumSize().height() <= size.height());
    opened->hide();
}

void TestDialogLayouts::groupBoxFramesClearOfTheirControls_data() {
    QTest::addColumn<QString>("dialog");
    // Where 0 is expected, the loop over the boxes has nothing to do and the row only proves that
    // the dialog has no group box.
    QTest::addColumn<int>("groupBoxes");
    QTest::newRow("start") << QStringLiteral("start") << 1;
    QTest::newRow("info") << QStringLiteral("info") << 0;
    QTest::newRow("calculator") << QStringLiteral("calculator") << 6;
    QTest::newRow("ledger") << QStringLiteral("ledger") << 0;
    QTest::newRow("antrag") << QStringLiteral("antrag") << 1;
    QTest::newRow("werte") << QStringLiteral("werte") << 0;
}

// The frame's top line runs through the caption, and no control touches the frame or the caption,
// not even at a corner.
void TestDialogLayouts::groupBoxFramesClearOfTheirControls() {
    QFETCH(QString, dialog);
    QFETCH(int, groupBoxes);

    const std::unique_ptr<QDialog> opened = open(dialog);
    opened->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened.get()));
    const QList<QGroupBox*> boxes = opened->findChildren<QGroupBox*>();
    // Without the count, a dialog whose boxes had vanished would pass, as the loop below would not
    // run.
    QCOMPARE(boxes.size(), groupBoxes);
    for (QGroupBox* box : boxes) {
        const QImage ink = ownInk(box);
        const QString name = box->objectName();

        const int top = frameTopLine(ink);
        QVERIFY2(top >= 0, qPrintable(name + u" has no frame"));
        const QRect gap = lineBreak(ink, top);
        QVERIFY2(gap.width() > 0, qPrintable(name + u" has no caption in its top line"));
        // The rows above the line, 0 to top - 1, within the gap. With the next check, which takes
        // as many rows below it, ink on both sides means that the line runs through the caption;
        // for top = 6 these are rows 0 to 5 and 7 to 12.
        QVERIFY2(firstInk(ink, QRect(gap.left(), 0, gap.width(), top)).x() >= 0,
                 qPrintable(name + u" has its caption below the line"));
        QVERIFY2(firstInk(ink, QRect(gap.left(), top + 1, gap.width(), top)).x() >= 0,
                 qPrintable(name + u" has its caption above the line"));

        // Only direct children: their geometry is in the box's coordinates, the same as the
        // picture's. Deeper ones are placed relative to another parent.
        for (const QWidget* control : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // One pixel more on each side, corners included. The label {2, 19, 373, 13} in a box
            // 377 wide then covers columns 1 to 375, which leaves 0 and 376 for the frame's sides.
            const QPoint touched = firstInk(ink, control->geometry().adjusted(-1, -1, 1, 1));
            QVERIFY2(touched.x() < 0, qPrintable(QStringLiteral("%1 touches %2 at %3, %4")
                                                     .arg(control->objectName(), name)
                                                     .arg(touched.x())
                                                     .arg(touched.y())));
        }
    }
    opened->hide();
}

void TestDialogLayouts::everyControlHasAnAccessibleName_data() {
    QTest::addColumn<QString>("dialog");
    // For start, info, calculator and werte this is the number of their rows in
    // controlsAtTheirPlaces_data(). For antrag it is higher than its 62 rows, as the tab pages,
    // for instance, have names but no row.
    QTest::addColumn<int>("controls");
    QTest::newRow("start") << QStringLiteral("start") << 8;
    QTest::newRow("info") << QStringLiteral("info") << 12;
    QTest::newRow("calculator") << QStringLiteral("calculator") << 34;
    // The grid's cell editor is the one control the form file does not name.
    QTest::newRow("ledger") << QStringLiteral("ledger") << 22;
    QTest::newRow("antrag") << QStringLiteral("antrag") << 67;
    QTest::newRow("werte") << QStringLiteral("werte") << 13;
}

// As a screen reader finds them: every control the form file names, and the grid's cell editor.
void TestDialogLayouts::everyControlHasAnAccessibleName() {
    QFETCH(QString, dialog);
    QFETCH(int, controls);

    const std::unique_ptr<QDialog> opened = open(dialog);
    opened->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened.get()));
    QList<QWidget*> named;
    for (QWidget* control : opened->findChildren<QWidget*>()) {
        // Widgets without a name and those whose name starts with "qt_", which Qt uses for its
        // internal parts, are not the form's own controls.
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(u"qt_")) {
            named.append(control);
        }
    }
    // Having no name, the cell editor was passed over by the loop and is added by hand; it is part
    // of the ledger's count.
    if (auto* grid = opened->findChild<StringGrid*>()) {
        named.append(grid->cellEditor());
    }
    // Comes before the names are checked: a control that lost its object name would be skipped
    // above and could otherwise go unnoticed.
    QCOMPARE(named.size(), controls);
    QStringList nameless;
    for (QWidget* control : std::as_const(named)) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        // A label that shows nothing yet has nothing to be read out.
        const auto* label = qobject_cast<const QLabel*>(control);
        // A name of nothing but blanks counts as missing. The exemption covers labels with an
        // empty text, such as the one that holds the program picture.
        if (accessible->text(QAccessible::Name).trimmed().isEmpty() &&
            !(label && label->text().isEmpty())) {
            // Gathered first and reported together, with class and object name, so one run shows
            // every control that lacks a name.
            nameless.append(QString::fromLatin1(control->metaObject()->className()) + u' ' +
                            control->objectName());
        }
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
    opened->hide();
}

// Supplies main() with a QApplication, which widgets need. The include after it brings in the
// meta-object code for the test class, necessary because the class is declared in a source file
// and not in a header.
QTEST_MAIN(TestDialogLayouts)
#include "tst_dialoglayouts.moc"
