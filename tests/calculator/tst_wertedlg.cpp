/*
 * Drives the calculator's main dialog and its dialog for a year's figures as a user would, by
 * keys, clicks and a menu action, and checks what is shown and what is left on disk. A test first
 * sets up its working directory and any files an earlier run would have left, and only then builds
 * the dialog, which reads them when it is constructed. Message boxes are recorded, and a modal
 * dialog is answered by a callback registered before the step that opens it. Expected years and
 * amounts come mostly from the table's last row, so they move along when a row is added.
 */
#include "calculator/BurdenLimit.h"
#include "calculator/OwnFigures.h"
#include "calculator/OwnYearsFile.h"
#include "calculator/Werte.h"
#include "controls/ElidedLabel.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/FileAccess.h"
#include "platform/core/MoneyText.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/FileDescription.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/HostileFile.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/Umask.h"
#include "tests/support/WorkingDirectory.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Names without a directory. OwnYearsFile::save() and KnownYears::ofFile() are given them as they
// stand, so a test needs its WorkingDirectory before anything reads or writes.
const QString StateFile = QStringLiteral("berech.obm");
const QString FiguresFile = QStringLiteral("werte.obm");
// The messages shown to the user promise this very name, so it cannot change here alone.
const QString FiguresBackup = QStringLiteral("werte.obm.bak");

// The table's last year and the first after it, which has no figures until the user gives them.
const BurdenYear& Last = BurdenYears::last();
// Computed, not typed in: were the table's last row 2030, this would be 2031, and a row added for
// 2031 would move the tests on to 2032.
const int Next = Last.year + 1;

// A year whose figures stayed those of the table's last year: nothing in them to doubt, and
// every result the same as that year's.
const OwnFigures::Amounts AsLast = {Last.partnerAllowance, Last.childAllowance, *Last.standardRate};

// One line of the figures file: year, partner, child, standard rate. The year 2031 with {7000,
// 9000, 500} gives "2031;7000;9000;500" and CR LF. Files are compared with this byte for byte, so
// the order and the line end both matter.
QByteArray figuresLine(int year, const OwnFigures::Amounts& amounts) {
    return QByteArray::number(year) + ';' + QByteArray::number(amounts[0]) + ';' +
           QByteArray::number(amounts[1]) + ';' + QByteArray::number(amounts[2]) + "\r\n";
}

// A worked household of the figures of the law: a couple with two children and a chronic
// illness, in the year given.
CalculatorInputs household(int year) {
    // The state files written by the tests below hold the same values in the same order, as
    // "30000", "1", "10000", "2", "0", "1". Change both together, or resultsAsLast() no longer
    // matches what the dialog reads back.
    return inYear({QStringLiteral("30000"), true, QStringLiteral("10000"), QStringLiteral("2"),
                   QStringLiteral("0"), true},
                  year);
}

// The household's results by the table's last year, which a year with the same figures gives.
std::pair<QString, QString> resultsAsLast() {
    // The expected numbers are calculated by BurdenLimit itself. The tests that use them therefore
    // check that the dialog passes on the right inputs and figures, not that the arithmetic is
    // right.
    const BurdenLimit::Result result =
        BurdenLimit::of(BurdenLimit::householdOf(household(Last.year)));
    // The allowance is plain digits, while the limit has the form of the dialog's field, with the
    // decimal separator in force at the time of the call.
    return {QString::number(result.allowance),
            BurdenLimit::shownLimit(result, DecimalSeparator::current())};
}

QStringList itemTexts(const QComboBox* box) {
    QStringList texts;
    for (int index = 0; index < box->count(); ++index) {
        texts.append(box->itemText(index));
    }
    return texts;
}

// The texts of the choice after the table's.
QStringList itemsAfterTheTable(const QComboBox* box) {
    // Relies on the table's years standing first in the choice with one entry each, which
    // listReachesToday() checks.
    return itemTexts(box).mid(qsizetype(BurdenYears::all().size()));
}

QLineEdit* figureField(QWidget* dialog, const char* name) {
    // Looked up by object name, so renaming a field in the dialog shows up when the test runs, not
    // when it is compiled.
    return GuiTest::find<QLineEdit>(*dialog, name);
}

// Types the three figures into the dialog as the user does, field by field with Tab, and ends
// with Enter, which presses "Übernehmen".
void typeFigures(QWidget* dialog, const QStringList& figures) {
    figureField(dialog, "ed_ehepartner")->setFocus();
    // Only the first field is named; the others are reached by Tab. This also checks the tab
    // order: figures typed in another order would end up in the wrong fields.
    for (const QString& figure : figures) {
        QWidget* field = QApplication::focusWidget();
        // Selecting first makes the typed text replace a figure already there. Without it, a field
        // holding "1" would keep that digit beside the new ones. The cast relies on the focus
        // being in a line edit.
        static_cast<QLineEdit*>(field)->selectAll();
        GuiTest::typeText(field, figure);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    // The last Tab has moved the focus on from this field, so Enter is sent to it directly.
    QTest::keyClick(figureField(dialog, "ed_regelbedarf"), Qt::Key_Return);
}

// The same order as the fields are typed in: partner, child, standard rate.
QStringList texts(const OwnFigures::Amounts& amounts) {
    return {QString::number(amounts[0]), QString::number(amounts[1]), QString::number(amounts[2])};
}

bool showActive(QWidget& dialog) {
    dialog.show();
    // A window must be active before setFocus() and QApplication::focusWidget() work as the key
    // tests need them, so tests that type wait here first.
    return GuiTest::waitUntilActive(&dialog);
}

QString labelText(const CalculatorView& view, const char* name) {
    return view.control<QLabel>(name)->text();
}

} // namespace

// Lets the answer be a column of test data. The macro has to stand at global scope, hence after
// the unnamed namespace.
Q_DECLARE_METATYPE(MessageDialogs::Answer)

class TestWerteDlg : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void listReachesToday_data();
    void listReachesToday();
    void choosingAYearWithoutFiguresAsksForThem();
    void cancellingLeavesTheYearWithoutAResult();
    void calculatingAYearWithoutFiguresAsksForThem();
    void checks_data();
    void checks();
    void ownFiguresAreChangedFromTheChoicesMenu();
    void ownFiguresAreKeptAcrossRunsAndMarked();
    void laterProgramsYearIsKeptNamedAndNotRewritten();
    void hostileFiguresFilesKeepTheUsersBytes_data();
    void hostileFiguresFilesKeepTheUsersBytes();
    void theTableWinsAndSaysSoOnce();
    void explanationSaysItIsOf2004_data();
    void explanationSaysItIsOf2004();

private:
    // Unless a test says otherwise, the day the program is tried on: January after the table.
    FixedClock m_clock{QDate(Next, 1, 5)};
};

void TestWerteDlg::cleanup() {
    // Qt Test calls this after each test function and each row of data, when the dialogs local to
    // the test are already destroyed. A window still visible here was left behind and could take
    // the focus from the next test.
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestWerteDlg::listReachesToday_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QByteArray>("figures");
    QTest::addColumn<QStringList>("after");

    const auto missing = [](int year) { return QStringLiteral("%1 – Werte fehlen").arg(year); };
    QTest::newRow("January after the table")
        << QDate(Next, 1, 5) << QByteArray() << QStringList{missing(Next)};
    // With the row below it, this marks the turn: on 30 November the choice ends with the table,
    // in December the coming year is already offered.
    QTest::newRow("December of the table's last year, for the prepayment")
        << QDate(Last.year, 12, 15) << QByteArray() << QStringList{missing(Next)};
    QTest::newRow("November of the table's last year")
        << QDate(Last.year, 11, 30) << QByteArray() << QStringList();
    QTest::newRow("two years after the table")
        << QDate(Next + 1, 3, 1) << QByteArray() << QStringList{missing(Next), missing(Next + 1)};
    // Figures of the user's own change the text of an entry, not its place, and the year after it
    // is still listed as lacking them.
    QTest::newRow("the user's figures")
        << QDate(Next + 1, 3, 1) << figuresLine(Next, AsLast)
        << QStringList{QStringLiteral("%1 (eigene Werte)").arg(Next), missing(Next + 1)};
}

// Every year of the table, then the later ones up to the day's, each saying whether it has figures.
void TestWerteDlg::listReachesToday() {
    QFETCH(QDate, today);
    QFETCH(QByteArray, figures);
    QFETCH(QStringList, after);

    WorkingDirectory directory;
    // Rows without figures run with no figures file at all, which is not the same as an empty one.
    if (!figures.isEmpty()) {
        directory.write(FiguresFile, figures);
    }
    // Takes the place of the day set by m_clock for this test. It has to exist before the dialog,
    // which fills its choice of years when it is built.
    const FixedClock clock(today);
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QStringList table;
    for (const BurdenYear& year : BurdenYears::all()) {
        table.append(QString::number(year.year));
    }
    // Compares the whole list, so a year listed twice, left out or out of order fails as well.
    QCOMPARE(itemTexts(view.year()), table + after);
}

// By keys, as the user does in January: the last entry of the choice asks for the figures, and
// the result follows with them, marked as the user's.
void TestWerteDlg::choosingAYearWithoutFiguresAsksForThem() {
    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    view.enter(household(Last.year));
    // Leaves a result and a state file of the table's last year, so that the checks below can tell
    // a new result from an old one.
    view.calculate();

    QString title;
    QStringList placeholders;
    // Registered before the key press, because the dialog opens while that key is being handled.
    // Title and placeholders are copied out here, since the dialog is closed by the time they are
    // compared.
    GuiTest::onNextModal([&](QWidget* modal) {
        title = modal->windowTitle();
        for (const char* name : {"ed_ehepartner", "ed_kind", "ed_regelbedarf"}) {
            placeholders.append(figureField(modal, name)->placeholderText());
        }
        typeFigures(modal, texts(AsLast));
    });
    view.year()->setFocus();
    // A file created in the ordinary way under 022 can be read by others. Finding mode 0600 below
    // thus shows that the program narrows the rights itself. The optional lets the mask end right
    // after the key press instead of at the end of the test.
    std::optional<Umask> umask(std::in_place, 022);
    QTest::keyClick(view.year(), Qt::Key_End);
    umask.reset();

    QCOMPARE(title, QStringLiteral("Werte für %1 eintragen").arg(Next));
    QCOMPARE(placeholders, (QStringList{QStringLiteral("%1: %2").arg(Last.year).arg(AsLast[0]),
                                        QStringLiteral("%1: %2").arg(Last.year).arg(AsLast[1]),
                                        QStringLiteral("%1: %2").arg(Last.year).arg(AsLast[2])}));
    QCOMPARE(view.year()->currentText(), QStringLiteral("%1 (eigene Werte)").arg(Next));
    const auto [allowance, limit] = resultsAsLast();
    QCOMPARE(view.field("freibetrag")->text(), allowance);
    QCOMPARE(view.field("betrag")->text(), limit);
    QCOMPARE(labelText(view, "Label14"),
             QStringLiteral("Gerechnet mit Ihren eigenen Werten für %1.").arg(Next));
    QCOMPARE(view.year()->toolTip(),
             BurdenYears::describe(OwnFigures::yearOf(Next, AsLast), QChar(u',')));
    QCOMPARE(boxes.errorTexts(), QStringList());
    QCOMPARE(directory.read(FiguresFile), figuresLine(Next, AsLast));
    QCOMPARE(Umask::modeOf(directory.filePath(FiguresFile)), mode_t(0600));
    QVERIFY(!directory.exists(FiguresFile + QStringLiteral(".lock")));
    // The year is the seventh line of the state file. Splitting at LF leaves the CR on each line,
    // which is why it is part of the expected text.
    QCOMPARE(directory.read(StateFile).split('\n').value(6), QByteArray::number(Next) + '\r');
}

// Nothing is calculated by another year's figures: the result is cleared, nothing is written.
void TestWerteDlg::cancellingLeavesTheYearWithoutAResult() {
    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    view.enter(household(Last.year));
    view.calculate();
    // Kept to show that choosing the year and cancelling leaves the last calculation on disk
    // untouched, although the fields on screen are cleared.
    const QByteArray saved = directory.read(StateFile);

    GuiTest::onNextModal([](QWidget* modal) {
        QTest::mouseClick(GuiTest::find<QPushButton>(*modal, "btnCancel"), Qt::LeftButton);
    });
    view.year()->setFocus();
    QTest::keyClick(view.year(), Qt::Key_End);

    QCOMPARE(view.year()->currentText(), QStringLiteral("%1 – Werte fehlen").arg(Next));
    QCOMPARE(view.field("freibetrag")->text(), QString());
    QCOMPARE(view.field("betrag")->text(), QString());
    QCOMPARE(labelText(view, "Label14"), BurdenYears::missingText(Next));
    QVERIFY(view.year()->toolTip().startsWith(BurdenYears::missingText(Next)));
    QCOMPARE(directory.read(StateFile), saved);
    QVERIFY(!directory.exists(FiguresFile));
    QCOMPARE(boxes.errorTexts(), QStringList());
}

void TestWerteDlg::calculatingAYearWithoutFiguresAsksForThem() {
    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    // The year is set with no callback registered yet, so the question is expected only from
    // calculate().
    view.enter(household(Next));

    int asked = 0;
    // Counts and types nothing, so the dialog ends without figures.
    const auto cancel = [&](QWidget*) { ++asked; };
    GuiTest::onNextModal(cancel);
    view.calculate();
    QCOMPARE(asked, 1);
    QCOMPARE(view.field("betrag")->text(), QString());
    // Without figures there is no result, and without a result the inputs are not saved either.
    QVERIFY(!directory.exists(StateFile));

    GuiTest::onNextModal([&](QWidget* modal) { typeFigures(modal, texts(AsLast)); });
    view.calculate();
    QCOMPARE(view.field("betrag")->text(), resultsAsLast().second);
    QVERIFY(directory.exists(StateFile));
    QCOMPARE(boxes.errorTexts(), QStringList());
}

void TestWerteDlg::checks_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<MessageDialogs::Answer>("answer");
    // What the file holds afterwards; empty where nothing is kept.
    QTest::addColumn<QByteArray>("kept");

    const QString wholeEuros = QStringLiteral("Der %1 ist in ganzen Euro einzutragen, von 1 bis "
                                              "999.999 €.");
    const QString partner = wholeEuros.arg(QStringLiteral("Freibetrag für den Ehepartner"));
    const QString child = wholeEuros.arg(QStringLiteral("Freibetrag je Kind"));
    const QString rate = wholeEuros.arg(QStringLiteral("Regelbedarf der Stufe 1"));
    const QStringList asLast = texts(AsLast);
    // Replaces one of three valid figures, 0 for the partner, 1 for the child, 2 for the rate, so
    // that a row fails for that field alone.
    const auto with = [&](int at, const QString& text) {
        QStringList figures = asLast;
        figures[at] = text;
        return figures;
    };
    const QChar comma(u',');
    const QString year = QString::number(Last.year);
    const QString confirm = QStringLiteral("\n\nSind die Werte für %1 so richtig?").arg(Next);
    const auto lower = [&](const char* name, qint32 entered, qint32 before) -> QString {
        // arg() with several strings fills the places in one pass, so an inserted amount cannot be
        // taken for a placeholder. The closing question already has its year and is appended
        // afterwards.
        return QStringLiteral("Der %1 (%2) ist niedriger als %3 (%4).")
                   .arg(QString::fromUtf8(name), MoneyText::ofEuros(entered, comma), year,
                        MoneyText::ofEuros(before, comma)) +
               confirm;
    };
    const auto higher = [&](const char* name, qint32 entered, qint32 before) -> QString {
        return QStringLiteral("Der %1 (%2) liegt mehr als 20 % über dem von %3 (%4).")
                   .arg(QString::fromUtf8(name), MoneyText::ofEuros(entered, comma), year,
                        MoneyText::ofEuros(before, comma)) +
               confirm;
    };
    const auto yes = MessageDialogs::Answer::Yes;
    const auto no = MessageDialogs::Answer::No;
    const QStringList none;

    QTest::newRow("as the year before")
        << asLast << none << none << yes << figuresLine(Next, AsLast);
    QTest::newRow("an empty field")
        << with(1, QString()) << QStringList{child} << none << yes << QByteArray();
    QTest::newRow("zero") << with(0, QStringLiteral("0")) << QStringList{partner} << none << yes
                          << QByteArray();
    // The field takes no letters and stays empty, so the message is the one for an empty field.
    QTest::newRow("letters are not typed")
        << with(2, QStringLiteral("abc")) << QStringList{rate} << none << yes << QByteArray();
    // Three wrong fields give one message: the check ends at the first.
    QTest::newRow("the first empty field is named")
        << QStringList{QString(), QString(), QString()} << QStringList{partner} << none << yes
        << QByteArray();
    // The seventh digit is dropped by the field, leaving 123456. That is within the allowed range
    // but far above the year before, so it leads to a question and not to an error.
    QTest::newRow("seven digits typed, six taken")
        << with(0, QStringLiteral("1234567")) << none
        << QStringList{higher("Freibetrag für den Ehepartner", 123456, AsLast[0])} << yes
        << figuresLine(Next, {123456, AsLast[1], AsLast[2]});

    // One euro less is enough to be asked; there is no tolerance downwards as there is upwards.
    const qint32 below = AsLast[1] - 1;
    QTest::newRow("lower than the year before, kept on yes")
        << with(1, QString::number(below)) << none
        << QStringList{lower("Freibetrag je Kind", below, AsLast[1])} << yes
        << figuresLine(Next, {AsLast[0], below, AsLast[2]});
    QTest::newRow("lower than the year before, typed anew on no")
        << with(1, QString::number(below)) << none
        << QStringList{lower("Freibetrag je Kind", below, AsLast[1])} << no << QByteArray();
    // The division rounds down, which gives the highest whole amount that passes unasked. For a
    // rate of 504 it is 504 + 100 = 604, while 605 lies above the exact bound of 604.8 and is
    // asked about.
    const qint32 fifth = AsLast[2] + AsLast[2] / 5;
    QTest::newRow("up to a fifth above") << with(2, QString::number(fifth)) << none << none << yes
                                         << figuresLine(Next, {AsLast[0], AsLast[1], fifth});
    QTest::newRow("more than a fifth above")
        << with(2, QString::number(fifth + 1)) << none
        << QStringList{higher("Regelbedarf der Stufe 1", fifth + 1, AsLast[2])} << no
        << QByteArray();
}

// "Übernehmen" keeps the figures only once each is whole euros, and one far from the year before
// only after a clear yes; else the dialog stays open with what was typed.
void TestWerteDlg::checks() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, questions);
    QFETCH(MessageDialogs::Answer, answer);
    QFETCH(QByteArray, kept);

    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    // Also set for rows that expect no question; there the empty list of questions shows that it
    // was not used.
    boxes.setNextAnswer(answer);
    int keptCalls = 0;
    // Built without the main dialog, so the callback stands in for what that does with accepted
    // figures. The count shows that they are handed over exactly once.
    TWerteDlg dialog(Next, KnownYears(), [&](const BurdenYear& figures) {
        ++keptCalls;
        OwnYearsFile::save({figures}, FiguresFile);
    });
    QVERIFY(showActive(dialog));
    typeFigures(&dialog, typed);

    QCOMPARE(boxes.errorTexts(), errors);
    QStringList asked;
    for (const RecordingMessageDialogs::Box& box : std::as_const(boxes.questions)) {
        asked.append(box.text);
    }
    QCOMPARE(asked, questions);
    QCOMPARE(keptCalls, kept.isEmpty() ? 0 : 1);
    // The dialog closes exactly when the figures were kept. After an error or a "no" it stays open
    // for the user to go on typing.
    QCOMPARE(dialog.isVisible(), kept.isEmpty());
    QCOMPARE(directory.read(FiguresFile), kept);
    if (kept.isEmpty()) {
        // Cut to six characters because the field takes no more.
        QCOMPARE(figureField(&dialog, "ed_ehepartner")->text(), typed.front().left(6));
        dialog.hide();
    }
}

// The figures a user typed wrong are changed where the year is chosen, by its menu.
void TestWerteDlg::ownFiguresAreChangedFromTheChoicesMenu() {
    WorkingDirectory directory;
    // Figures nobody would enter on purpose, and unlike AsLast, so the old and the new ones cannot
    // be confused in the checks.
    directory.write(FiguresFile, figuresLine(Next, {1, 1, 1}));
    directory.write(StateFile, stateFileBytes({"30000", "1", "10000", "2", "0", "1",
                                               QByteArray::number(Next), "0"}));
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    const QList<QAction*> actions = view.year()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(view.year()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(actions.front()->text(), QStringLiteral("Eigene Werte für %1 ändern …").arg(Next));
    QVERIFY(actions.front()->isVisible());

    QStringList shown;
    GuiTest::onNextModal([&](QWidget* modal) {
        for (const char* name : {"ed_ehepartner", "ed_kind", "ed_regelbedarf"}) {
            shown.append(figureField(modal, name)->text());
        }
        typeFigures(modal, texts(AsLast));
    });
    // Returns once the dialog is closed. The result below is already the new one, without
    // calculate() being called.
    actions.front()->trigger();

    QCOMPARE(shown, (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    QCOMPARE(directory.read(FiguresFile), figuresLine(Next, AsLast));
    QCOMPARE(view.field("betrag")->text(), resultsAsLast().second);
    QCOMPARE(boxes.errorTexts(), QStringList());

    view.year()->setCurrentIndex(view.year()->findData(Last.year));
    // Years of the table cannot be changed, so the action disappears as soon as one is chosen.
    QVERIFY(!actions.front()->isVisible());
}

void TestWerteDlg::ownFiguresAreKeptAcrossRunsAndMarked() {
    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    {
        // The inner scope ends the first run: its dialog is destroyed before the second one reads
        // the files.
        TMainDlg first;
        const CalculatorView view(first);
        view.enter(household(Last.year));
        GuiTest::onNextModal([&](QWidget* modal) { typeFigures(modal, texts(AsLast)); });
        view.year()->setCurrentIndex(view.year()->findData(Next));
        view.calculate();
    }
    TMainDlg second;
    const CalculatorView view(second);
    const auto [allowance, limit] = resultsAsLast();
    CalculatorInputs inputs = household(Last.year);
    // Only the rules differ from the household of the table's last year: the figures typed in take
    // their place.
    inputs.rules = OwnFigures::yearOf(Next, AsLast);
    // Nothing is calculated in the second run; inputs and results are there as soon as the dialog
    // is built.
    QCOMPARE(view.shows(), (CalculatorShows{inputs, allowance, limit}));
    QCOMPARE(view.year()->currentText(), QStringLiteral("%1 (eigene Werte)").arg(Next));
    QCOMPARE(labelText(view, "Label14"),
             QStringLiteral("Gerechnet mit Ihren eigenen Werten für %1.").arg(Next));
    QCOMPARE(boxes.errorTexts(), QStringList());
}

// A state file naming the year after the table, as a later program writes it: offered, named,
// shown without a result and left byte for byte as it was.
void TestWerteDlg::laterProgramsYearIsKeptNamedAndNotRewritten() {
    WorkingDirectory directory;
    const QByteArray later =
        stateFileBytes({"30000", "1", "10000", "2", "0", "1", QByteArray::number(Next + 5), "1"});
    directory.write(StateFile, later);
    RecordingMessageDialogs boxes;
    {
        TMainDlg dialog;
        const CalculatorView view(dialog);
        QCOMPARE(view.year()->currentText(), QStringLiteral("%1 – Werte fehlen").arg(Next + 5));
        // The year from the file is added alone, without those in between: with 2031 as Next, the
        // choice ends with 2031 and 2036.
        QCOMPARE(itemsAfterTheTable(view.year()),
                 (QStringList{QStringLiteral("%1 – Werte fehlen").arg(Next),
                              QStringLiteral("%1 – Werte fehlen").arg(Next + 5)}));
        QCOMPARE(view.field("freibetrag")->text(), QString());
        QCOMPARE(view.field("betrag")->text(), QString());
        QCOMPARE(labelText(view, "Label14"), BurdenYears::missingText(Next + 5));
        // The last value of the state file, "1", arrives although the year has no figures: the
        // inputs are shown even where no result can be.
        QVERIFY(view.box("grundsicherung")->isChecked());
        QCOMPARE(view.field("ed_jbl")->text(), QStringLiteral("30000"));
    }
    QCOMPARE(boxes.errorTexts(), QStringList());
    QCOMPARE(directory.read(StateFile), later);
    QVERIFY(!directory.exists(StateFile + QStringLiteral(".bak")));

    // Unless the user calculates another year, which replaces it; it was read whole.
    TMainDlg dialog;
    const CalculatorView view(dialog);
    view.year()->setCurrentIndex(view.year()->findData(Last.year));
    view.calculate();
    // The tick read from the file still holds after the change of year, so the expected limit is
    // that of the household with this box set.
    const BurdenLimit::Result onBenefits =
        BurdenLimit::of(BurdenLimit::householdOf(inYear(household(Last.year), Last.year, true)));
    QCOMPARE(view.field("betrag")->text(),
             BurdenLimit::shownLimit(onBenefits, DecimalSeparator::current()));
    QCOMPARE(directory.read(StateFile).split('\n').value(6), QByteArray::number(Last.year) + '\r');
    // A backup is kept for files that could not be read whole. This one was, so it is simply
    // replaced.
    QVERIFY(!directory.exists(StateFile + QStringLiteral(".bak")));
}

void TestWerteDlg::hostileFiguresFilesKeepTheUsersBytes_data() {
    QTest::addColumn<HostileFile>("hostile");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("messages");
    // What werte.obm.bak is once figures are entered.
    QTest::addColumn<QString>("backup");

    const QString notReadWhole =
        QStringLiteral("Die Datei werte.obm konnte nicht vollständig gelesen werden. Sie wird als "
                       "werte.obm.bak aufbewahrt, bevor die eigenen Werte gespeichert werden.");
    const QString notRead =
        QStringLiteral("werte.obm ist keine gewöhnliche Datei und wird nicht gelesen.");
    // Three kinds of damage in one file: a line with one figure too few, a byte that is not valid
    // UTF-8, and a very long line of digits without an end.
    const QByteArray damaged = "2027;7119;9756\r\nMüll\x80\r\n" + QByteArray(100000, '9');
    QTest::newRow("damaged lines") << HostileFile::File << damaged << QStringList{notReadWhole}
                                   << FileDescription::ofBytes(damaged);
    // The lines are complete but for the CR. They are not accepted, so 2050 and 2051 must not turn
    // up in the choice.
    const QByteArray converted = "2050;1;2;3\n2051;1;2;3\n";
    QTest::newRow("line ends of LF alone")
        << HostileFile::File << converted << QStringList{notReadWhole}
        << FileDescription::ofBytes(converted);
    // Two messages: the first says why the file is not read, the second what happens to it. The
    // backup is the pipe itself, moved and not copied; the link in the next row is treated
    // likewise.
    QTest::newRow("pipe") << HostileFile::Pipe << QByteArray() << QStringList{notRead, notReadWhole}
                          << QStringLiteral("a pipe");
    QTest::newRow("link to a device")
        << HostileFile::LinkToDevice << QByteArray() << QStringList{notRead, notReadWhole}
        << QStringLiteral("a link to /dev/zero");
    // Counts as no file: nothing is reported and nothing is kept as a backup.
    QTest::newRow("dangling link")
        << HostileFile::DanglingLink << QByteArray() << QStringList() << QStringLiteral("nothing");
    // One byte above FileAccess::MaxFileBytes, that is 268435457 bytes where 268435456 are
    // allowed.
    QTest::newRow("above the size bound")
        << HostileFile::AboveTheSizeBound << QByteArray()
        << QStringList{QStringLiteral("Die Datei werte.obm ist zu groß, möglich sind höchstens "
                                      "268435456 Bytes."),
                       notReadWhole}
        << QStringLiteral("%1 bytes").arg(FileAccess::MaxFileBytes + 1);
}

// Whatever stands where the figures are expected, the calculator opens, says what it could not
// read, and the first figures entered leave the user's bytes in werte.obm.bak.
void TestWerteDlg::hostileFiguresFilesKeepTheUsersBytes() {
    QFETCH(HostileFile, hostile);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, messages);
    QFETCH(QString, backup);

    WorkingDirectory directory;
    const QTemporaryDir elsewhere;
    QVERIFY(placeHostileFile(hostile, directory.filePath(FiguresFile),
                             elsewhere.filePath(QStringLiteral("werte.txt")), bytes));
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QCOMPARE(boxes.errorTexts(), messages);
    QCOMPARE(itemsAfterTheTable(view.year()),
             QStringList{QStringLiteral("%1 – Werte fehlen").arg(Next)});

    GuiTest::onNextModal([&](QWidget* modal) { typeFigures(modal, texts(AsLast)); });
    view.year()->setCurrentIndex(view.year()->findData(Next));
    view.calculate();
    // Saving adds no further message; the user was told about the backup when the program opened.
    QCOMPARE(boxes.errorTexts(), messages);
    QCOMPARE(FileDescription::of(directory.filePath(FiguresBackup)), backup);
    // Only the year just entered is read back, so nothing from the unreadable file was carried
    // over.
    QCOMPARE(KnownYears::ofFile(FiguresFile).own(),
             QList<BurdenYear>{OwnFigures::yearOf(Next, AsLast)});
}

// A later program whose table holds a year that the user gave figures for: the table counts, the
// user is told once, and the user's figures stay in the backup.
void TestWerteDlg::theTableWinsAndSaysSoOnce() {
    WorkingDirectory directory;
    // The first line contradicts the table, the second concerns a year the table lacks and has to
    // survive unchanged.
    const QByteArray own = figuresLine(Last.year, {1000, 2000, 300}) + figuresLine(Next, AsLast);
    directory.write(FiguresFile, own);
    directory.write(StateFile, stateFileBytes({"30000", "1", "10000", "2", "0", "1",
                                               QByteArray::number(Last.year), "0"}));
    RecordingMessageDialogs boxes;
    {
        TMainDlg dialog;
        const CalculatorView view(dialog);
        QCOMPARE(view.field("betrag")->text(), resultsAsLast().second);
        QCOMPARE(view.year()->currentText(), QString::number(Last.year));
        QCOMPARE(labelText(view, "Label14"), QString());
    }
    const QChar comma(u',');
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("Für %1 kennt dieses Programm jetzt die Werte und rechnet "
                                        "mit ihnen: %2. Ihre eigenen Werte waren: %3.\nIhre "
                                        "eigenen Werte sind als werte.obm.bak aufbewahrt.")
                             .arg(QString::number(Last.year), BurdenYears::figuresText(Last, comma),
                                  BurdenYears::figuresText(
                                      OwnFigures::yearOf(Last.year, {1000, 2000, 300}), comma))});
    QCOMPARE(directory.read(FiguresBackup), own);
    // The line of the table's year now holds the table's own figures. File and table agree from
    // here on, which is why the next start has nothing to report.
    QCOMPARE(directory.read(FiguresFile),
             figuresLine(Last.year, AsLast) + figuresLine(Next, AsLast));

    // A second start with the same recorder: still one message in all.
    TMainDlg again;
    QCOMPARE(boxes.errors.size(), 1);
}

void TestWerteDlg::explanationSaysItIsOf2004_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("note");

    QTest::newRow("2004: nothing to say") << 2004 << QString();
    QTest::newRow("a year of the table")
        << Last.year
        << QStringLiteral("Regeln von 2004 – gerechnet wird mit den Werten von %1").arg(Last.year);
    QTest::newRow("the user's figures")
        << Next
        << QStringLiteral("Regeln von 2004 – gerechnet wird mit Ihren Werten für %1").arg(Next);
    QTest::newRow("a year without figures")
        << Next + 1
        << QStringLiteral("Regeln von 2004 – für %1 fehlen noch die Werte").arg(Next + 1);
}

// Beside the text of 2004, which stays as it is, where another year's figures are calculated.
void TestWerteDlg::explanationSaysItIsOf2004() {
    QFETCH(int, year);
    QFETCH(QString, note);

    WorkingDirectory directory;
    directory.write(FiguresFile, figuresLine(Next, AsLast));
    // Without this day the choice would end with Next, and the row for the year after it would
    // find no entry to select.
    const FixedClock clock(QDate(Next + 1, 1, 5));
    TMainDlg dialog;
    const CalculatorView view(dialog);
    // isVisible() is true only when the windows around the label are shown too, so the dialog has
    // to be open for this check.
    QVERIFY(showActive(dialog));
    view.year()->setCurrentIndex(view.year()->findData(year));
    auto* label = view.control<QLabel>("Label13");
    QCOMPARE(label->isVisible(), !note.isEmpty());
    QCOMPARE(label->text(), note);
    if (!note.isEmpty()) {
        QVERIFY(label->toolTip().contains(QStringLiteral("wie sie 2004 galten")));
        QVERIFY(label->toolTip().contains(QString::number(year)));
        // Figures the program lacks are promised only once they are entered.
        QCOMPARE(label->toolTip().endsWith(QStringLiteral("sobald Sie sie eingetragen haben.")),
                 note.contains(QStringLiteral("fehlen")));
        // The geometry is in the parent's coordinates, so this holds only if the whole label lies
        // within the parent's area.
        QVERIFY(label->parentWidget()->rect().contains(label->geometry()));
        // text() returns the full note even when it is shortened on screen; shownText() tells
        // whether it really fits. The cast relies on the dialog using an ElidedLabel here.
        QCOMPARE(static_cast<ElidedLabel*>(label)->shownText(), note);
    }
}

// Widgets need a QApplication, which this macro creates when QtWidgets is in use.
QTEST_MAIN(TestWerteDlg)
#include "tst_wertedlg.moc"
