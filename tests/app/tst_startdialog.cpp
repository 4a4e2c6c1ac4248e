/*
 * Tests the start dialog: its look, tab order, random advert and the dialogs its buttons open.
 * Those dialogs are modal, so a click on such a button returns only when the dialog has closed;
 * each test therefore registers a handler with GuiTest::onNextModal before the click, and the
 * handler inspects the dialog while it exists. Results are collected in local variables and
 * compared after the click. The check for loaded libraries must run before any other test, because
 * it looks at the whole process.
 */
#include "app/Addresses.h"
#include "app/Info.h"
#include "app/Start.h"
#include "calculator/Main.h"
#include "controls/HTTPLabel.h"
#include "ledger/liste.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/CursorTable.h"
#include "platform/forms/FontStyleSet.h"
#include "platform/forms/FontSubstitutes.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <link.h>

namespace {

// The libraries the process has loaded whose path holds that part.
QStringList loaded(const char* part) {
    // The callback has to be a plain function pointer, so the lambda captures nothing and gets
    // both the search text and the result list through the void pointer.
    struct Search {
        const char* part;
        QStringList found;
    } search{part, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void* data) {
            auto* wanted = static_cast<Search*>(data);
            // The name may be null or empty, as for the main program, and strstr must not be given
            // null.
            if (library->dlpi_name && std::strstr(library->dlpi_name, wanted->part)) {
                wanted->found.append(QString::fromLocal8Bit(library->dlpi_name));
            }
            // Any value other than zero would end the walk at this library.
            return 0;
        },
        &search);
    return search.found;
}

// Keeps the order of Addresses::Adverts, so an index into this list also finds the advert's text
// there.
QStringList advertUrls() {
    QStringList urls;
    for (const Addresses::Advert& advert : Addresses::Adverts) {
        urls.append(QString::fromUtf16(advert.url));
    }
    return urls;
}

// In window coordinates, as needed for clicks that are sent to the QWindow and not to the control
// itself.
QPoint centreOf(const QWidget* control) {
    return control->mapTo(control->window(), control->rect().center());
}

} // namespace

class TestStartDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    // Must stay the first test declared: libraries that a later test causes to load would still be
    // in the process and fail this one.
    void firstPaintLoadsNeitherImageReadersNorSound();
    void fontsAndTextsFit();
    void tabOrderAndNoDefaultButton();
    void advertLinkSettings();
    void advertsAreInventedOneLiners();
    void eachShowingPicksAnAdvert();
    void advertLinkOpensAddressWithReferrer();
    void infoButtonShowsProductAndVersion();
    void buttonsOpenAFreshDialogEachTime_data();
    void buttonsOpenAFreshDialogEachTime();
    void calculatorStartsFromItsFileNotFromTheLastOpening();
    void nothingButTheModalDialogTakesInput();
    void closingEndsTheDialog_data();
    void closingEndsTheDialog();

private:
    // Both recorders last for the whole run, so what one test opened is still listed in the next
    // unless it is cleared.
    RecordingShell m_shell;
    RecordingSound m_sound;
};

void TestStartDialog::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

// What the start dialog does not show waits: Qt's image readers, plugins of their own, and the
// sound library with the libraries it pulls in. Runs first.
void TestStartDialog::firstPaintLoadsNeitherImageReadersNorSound() {
    TStartDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Grabbing renders every visible child, so whatever painting needs has been loaded before the
    // libraries are listed.
    QVERIFY(!dialog.grab().isNull());
    QCOMPARE(loaded("/imageformats/"), QStringList{});
    QCOMPARE(loaded("libcanberra"), QStringList{});
    dialog.hide();
}

void TestStartDialog::fontsAndTextsFit() {
    TStartDlg dialog;
    const auto* group = GuiTest::find<QGroupBox>(dialog, "GroupBox1");
    QCOMPARE(group->palette().color(QPalette::Window), QColor(0xE7, 0xE8, 0xEC));
    // Without this the group box would not fill its area with the palette colour checked above.
    QVERIFY(group->autoFillBackground());
    QCOMPARE(GuiTest::find<QPushButton>(dialog, "btnInfo")->font().pixelSize(), 11);
    const auto* one = GuiTest::find<QPushButton>(dialog, "btnOne");
    const auto* two = GuiTest::find<QPushButton>(dialog, "btnTwo");
    // The expected family goes through the same substitution as the control's, so the test does
    // not depend on which face takes the Windows font's place.
    QCOMPARE(one->font().family(), FontSubstitutes::face(QStringLiteral("MS Sans Serif")));
    QCOMPARE(two->font().family(), FontSubstitutes::face(QStringLiteral("Tahoma")));
    for (const QPushButton* big : {one, two}) {
        QCOMPARE(big->font().pixelSize(), 16);
        QVERIFY(big->font().bold());
    }
    QCOMPARE(GuiTest::find<QPushButton>(dialog, "btnClose")->accessibleName(),
             QStringLiteral("Beenden"));
    QCOMPARE(one->accessibleName(), QStringLiteral("Höhe der Zuzahlung berechnen"));

    // Every text fits its control in the faces that stand in for the Windows ones.
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // Leaves more than 8 pixels for frame and padding: a button 75 wide passes with a text of
        // up to 66.
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width() - 8,
                 qPrintable(button->objectName()));
    }
    const auto* label = GuiTest::find<QLabel>(dialog, "Label1");
    QVERIFY(label->wordWrap());
    // Wraps the text at the label's present width and takes the height that needs, which may
    // exceed the label's own.
    const QRect needed =
        label->fontMetrics().boundingRect(label->rect(), Qt::TextWordWrap, label->text());
    QVERIFY(needed.height() <= label->height());
}

void TestStartDialog::tabOrderAndNoDefaultButton() {
    TStartDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), GuiTest::find<QPushButton>(dialog, "btnOne"));
    // The names are gathered only after showing, since isVisible() is false for every child of a
    // hidden dialog.
    QStringList order;
    QWidget* next = GuiTest::find<QPushButton>(dialog, "btnOne");
    // The focus chain is a ring that also holds widgets Tab skips, such as labels, hence the
    // filter. The loop tests its end after the step because it starts on the very button at which
    // it stops.
    do {
        if (next->isVisible() && next->focusPolicy() & Qt::TabFocus) {
            order.append(next->objectName());
        }
        next = next->nextInFocusChain();
    } while (next != GuiTest::find<QPushButton>(dialog, "btnOne"));
    QCOMPARE(order, (QStringList{QStringLiteral("btnOne"), QStringLiteral("btnTwo"),
                                 QStringLiteral("btnInfo"), QStringLiteral("btnClose")}));
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        // Push buttons in a QDialog are auto-default unless told otherwise, and the focused one
        // would then act as the default button and answer Return.
        QVERIFY(!button->autoDefault());
    }
    dialog.hide();
}

void TestStartDialog::advertLinkSettings() {
    TStartDlg dialog;
    const THTTPLabel& link = *GuiTest::find<THTTPLabel>(dialog, "lblWerbeURL");
    QCOMPARE(link.BGColorNormal(), ColorValue::ButtonFace);
    QCOMPARE(link.BGColorHighlight(), 9074516u);
    QCOMPARE(link.FontColorNormal(), 10841658u);
    QCOMPARE(link.FontColHighlightFocused(), ColorValue::White);
    QCOMPARE(link.FontColHighlightNoneFocused(), 0x0000FFu); // red
    QCOMPARE(link.FontStyleNormal(), quint8(FontStyleSet::Bold));
    QCOMPARE(link.FontStyleHighlightFocused(),
             quint8(FontStyleSet::Bold | FontStyleSet::Underline));
    // Underline without bold: the weight drops when the link is highlighted while the application
    // is not active.
    QCOMPARE(link.FontStyleHighlightNoneFocused(), quint8(FontStyleSet::Underline));
    QVERIFY(link.ShowUrlAsHint());
    QVERIFY(link.PlaySoundOnFocus());
    QVERIFY(link.ShowHint());
    QVERIFY(!link.Transparent());
    QCOMPARE(link.Cursor(), CursorTable::Hand);
    QCOMPARE(link.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(link.font().pixelSize(), 11);
    QVERIFY(link.font().bold());
    QCOMPARE(link.palette().color(QPalette::WindowText), QColor(0x3A, 0x6E, 0xA5));
    // The window the link belongs to; the click test expects the shell to receive this same dialog
    // as parent.
    QCOMPARE(link.FormWindow(), &dialog);
    QCOMPARE(GuiTest::find<QLabel>(dialog, "lblWerbetext")->alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    // Until it is shown the link carries the first advert.
    QCOMPARE(GuiTest::find<THTTPLabel>(dialog, "lblWerbeURL")->text(), advertUrls().first());
    QCOMPARE(GuiTest::find<QLabel>(dialog, "lblWerbetext")->text(),
             QString::fromUtf16(Addresses::Adverts.front().text));
}

void TestStartDialog::advertsAreInventedOneLiners() {
    QStringList texts;
    for (const Addresses::Advert& advert : Addresses::Adverts) {
        const QString text = QString::fromUtf16(advert.text);
        // Counted in UTF-16 units, so 49 is the longest text allowed.
        QVERIFY2(text.size() < 50, qPrintable(text));
        QVERIFY(!text.contains(u'\n'));
        const QUrl url(QString::fromUtf16(advert.url));
        QVERIFY(url.isValid());
        // An address without a scheme would parse as a valid but relative URL, so validity alone
        // is not enough.
        QVERIFY(!url.isRelative());
        texts.append(text);
    }
    QCOMPARE(Addresses::Adverts.size(), std::size_t(3));
    // Two adverts with the same text would leave fewer than 3 entries.
    texts.removeDuplicates();
    QCOMPARE(texts.size(), 3);
}

void TestStartDialog::eachShowingPicksAnAdvert() {
    TStartDlg dialog;
    const QStringList urls = advertUrls();
    // One counter per advert, at the advert's index.
    QList<int> picks(urls.size(), 0);
    constexpr int Showings = 300;
    for (int showing = 0; showing < Showings; ++showing) {
        dialog.show();
        // The link shows the full address, scheme included, so its text identifies the advert.
        // This needs the addresses to differ: indexOf would credit equal ones to the first.
        const qsizetype index =
            urls.indexOf(GuiTest::find<THTTPLabel>(dialog, "lblWerbeURL")->text());
        // Must come before the index is used, as -1 would be out of range below.
        QVERIFY(index >= 0);
        QCOMPARE(GuiTest::find<QLabel>(dialog, "lblWerbetext")->text(),
                 QString::fromUtf16(Addresses::Adverts.at(index).text));
        QCOMPARE(GuiTest::find<THTTPLabel>(dialog, "lblWerbeURL")->toolTip(), urls.at(index));
        // Only the address that gets opened carries the suffix; text and hint show the plain one.
        QCOMPARE(GuiTest::find<THTTPLabel>(dialog, "lblWerbeURL")->Url(),
                 urls.at(index) + QStringLiteral("?obm"));
        QCOMPARE(GuiTest::find<THTTPLabel>(dialog, "lblWerbeURL")->Cursor(), CursorTable::Hand);
        ++picks[index];
        // Hiding makes the next show() a real showing, which is what triggers a new pick.
        dialog.hide();
    }
    // Uniform: each about 100 of 300; below 60 is five standard deviations off.
    for (int count : std::as_const(picks)) {
        // With 300 showings and 3 adverts the standard deviation is the root of 300 * 1/3 * 2/3,
        // about 8.2, and 100 - 5 * 8.2 is about 59. A change to either number needs a new limit.
        QVERIFY2(count > 60, qPrintable(QString::number(count)));
    }
}

void TestStartDialog::advertLinkOpensAddressWithReferrer() {
    TStartDlg dialog;
    dialog.show();
    // Read after show(), because the advert is picked at random then.
    const QString shown = GuiTest::find<THTTPLabel>(dialog, "lblWerbeURL")->text();
    m_shell.opened.clear();
    QTest::mouseClick(GuiTest::find<THTTPLabel>(dialog, "lblWerbeURL"), Qt::LeftButton);
    QCOMPARE(m_shell.opened, QStringList{shown + QStringLiteral("?obm")});
    QCOMPARE(m_shell.lastParent.data(), &dialog);
    dialog.hide();
}

void TestStartDialog::infoButtonShowsProductAndVersion() {
    TStartDlg dialog;
    dialog.show();
    // Becomes null by itself when the dialog is deleted, so it can be tested after the click
    // without touching freed memory.
    QPointer<QWidget> opened;
    QString name, version;
    // Registered before the click, which blocks until the dialog closes. The texts are copied here
    // because the dialog is gone afterwards; if the handler never ran they would stay empty and
    // fail the comparisons.
    GuiTest::onNextModal([&](QWidget* modal) {
        opened = modal;
        if (auto* info = qobject_cast<TInfoDlg*>(modal)) {
            name = info->lblProductName()->text();
            version = info->lblProductVersion()->text();
            QTest::mouseClick(GuiTest::find<QPushButton>(*info, "OKButton"), Qt::LeftButton);
        }
    });
    QTest::mouseClick(GuiTest::find<QPushButton>(dialog, "btnInfo"), Qt::LeftButton);
    QVERIFY(opened.isNull()); // destroyed once closed
    QCOMPARE(name, QStringLiteral("Obolmeter 2004"));
    QCOMPARE(version, QStringLiteral("Version: 1.0.2.12"));
    QVERIFY(dialog.isVisible());
    dialog.hide();
}

void TestStartDialog::buttonsOpenAFreshDialogEachTime_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialogClass");
    QTest::newRow("calculator") << QStringLiteral("btnOne") << QStringLiteral("TMainDlg");
    QTest::newRow("ledger") << QStringLiteral("btnTwo") << QStringLiteral("TListDlg");
}

// Each click makes a new dialog, stored in its global reference, and destroys it once closed.
void TestStartDialog::buttonsOpenAFreshDialogEachTime() {
    QFETCH(QString, button);
    QFETCH(QString, dialogClass);
    // Declared before the dialog, so it is destroyed after it and the directory stays in place for
    // the dialog's whole life.
    const WorkingDirectory directory;
    TStartDlg dialog;
    dialog.show();
    QList<QPointer<QWidget>> opened;
    QList<bool> referenced;
    QStringList classes;
    for (int opening = 0; opening < 2; ++opening) {
        GuiTest::onNextModal([&](QWidget* modal) {
            opened.append(modal);
            classes.append(QString::fromLatin1(modal->metaObject()->className()));
            // Compared while the dialog is open, since it no longer exists after the click. Either
            // global may match; the class names recorded above tell which dialog it was.
            referenced.append(modal == static_cast<QWidget*>(MainDlg) ||
                              modal == static_cast<QWidget*>(ListDlg));
            modal->close();
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // Shows that the handler ran for both clicks and makes the two index accesses below valid.
    QCOMPARE(opened.size(), 2);
    QCOMPARE(classes, (QStringList{dialogClass, dialogClass}));
    QCOMPARE(referenced, (QList<bool>{true, true}));
    QVERIFY(opened[0].isNull() && opened[1].isNull());
    dialog.hide();
}

void TestStartDialog::calculatorStartsFromItsFileNotFromTheLastOpening() {
    const WorkingDirectory directory;
    TStartDlg dialog;
    dialog.show();
    QStringList incomes;
    for (int opening = 0; opening < 2; ++opening) {
        GuiTest::onNextModal([&](QWidget* modal) {
            auto* income = modal->findChild<QLineEdit*>(QStringLiteral("ed_jbl"));
            incomes.append(income->text());
            // Left in the field as the dialog closes, so a second opening that reused the old
            // dialog or its values would show 30000.
            income->setText(QStringLiteral("30000")); // changed, never calculated
            modal->close();
        });
        QTest::mouseClick(GuiTest::find<QPushButton>(dialog, "btnOne"), Qt::LeftButton);
    }
    // With no berech.obm to read, the field starts at 0 both times; the check below confirms that
    // closing without calculating wrote none.
    QCOMPARE(incomes, (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    QVERIFY(!directory.exists(QStringLiteral("berech.obm")));
    dialog.hide();
}

void TestStartDialog::nothingButTheModalDialogTakesInput() {
    TStartDlg dialog;
    // Created before anything is clicked, so a close that slipped through while the info dialog
    // was open would be counted.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    int infoDialogs = 0;
    bool infoOwnsReference = false;
    GuiTest::onNextModal([&](QWidget* modal) {
        // Taken inside the handler, while the info dialog is alive and the global refers to it.
        infoOwnsReference = modal == InfoDlg;
        // Through the window system, as the user's input comes, so that modality applies.
        QWindow* window = dialog.windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {},
                          centreOf(GuiTest::find<QPushButton>(dialog, "btnClose")));
        QTest::mouseClick(window, Qt::LeftButton, {},
                          centreOf(GuiTest::find<QPushButton>(dialog, "btnInfo")));
        // Space would press a focused button and Alt+F4 would ask the window to close, so the
        // keyboard is tried as well as the mouse.
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier);
        for (QWidget* topLevel : QApplication::topLevelWidgets()) {
            // Adds 0 or 1 for each window. The open info dialog itself counts, so the expected
            // total is 1, and a second one opened by the click on btnInfo would make it 2.
            infoDialogs += qobject_cast<TInfoDlg*>(topLevel) && topLevel->isVisible();
        }
    });
    QTest::mouseClick(GuiTest::find<QPushButton>(dialog, "btnInfo"), Qt::LeftButton);
    QVERIFY(infoOwnsReference);
    QCOMPARE(infoDialogs, 1);
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());

    // The same click reaches the start dialog once no dialog blocks it.
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                      centreOf(GuiTest::find<QPushButton>(dialog, "btnClose")));
    // This count proves that the coordinates do hit btnClose, so the 0 above came from modality
    // and not from a click that missed.
    QCOMPARE(finished.count(), 1);
}

void TestStartDialog::closingEndsTheDialog_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Beenden") << true;
    QTest::newRow("close box") << false;
}

// Either way of closing must emit finished exactly once: 0 would leave a caller waiting for the
// signal, 2 would report the end twice.
void TestStartDialog::closingEndsTheDialog() {
    QFETCH(bool, byButton);
    TStartDlg dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    if (byButton) {
        QTest::mouseClick(GuiTest::find<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
    } else {
        dialog.close();
    }
    QCOMPARE(finished.count(), 1);
    QVERIFY(!dialog.isVisible());
}

// Creates the QApplication before the test object, so the recorders in the fixture are constructed
// with an application already in place.
QTEST_MAIN(TestStartDialog)
#include "tst_startdialog.moc"
