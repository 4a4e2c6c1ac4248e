#include "tests/calculator/CalculatorView.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString StateFile = QStringLiteral("berech.obm");
const QString AccessDenied = QStringLiteral("Dateizugriff verweigert.");

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(OBOLMETER_TEST_DATA "/calculator/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", name);
    }
    return file.readAll();
}

QString notAnInteger(const QString& text) {
    return QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(text);
}

CalculatorShows shows(const char* ownIncome, bool partner, const char* partnerIncome,
                      const char* children, const char* childrenIncome, bool chronic,
                      const char* allowance, const char* limit) {
    return {QString::fromUtf8(ownIncome),      partner,
            QString::fromUtf8(partnerIncome),  QString::fromUtf8(children),
            QString::fromUtf8(childrenIncome), chronic,
            QString::fromUtf8(allowance),      QString::fromUtf8(limit)};
}

const CalculatorShows Initial;

QStringList filesIn(const WorkingDirectory& directory) {
    return QDir(directory.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestCalculatorState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void restores_data();
    void restores();
    void noFile();
    void directoryOfTheSameName();
    void unreadableFile();
    void writeProtectedFile();
    void unwritableDirectory();
    void remembersAcrossOpenings();
};

void TestCalculatorState::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestCalculatorState::restores_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<CalculatorShows>("shown");
    QTest::addColumn<QStringList>("errors");
    // What the file holds afterwards; a null array when it must stay as it was.
    QTest::addColumn<QByteArray>("rewritten");

    const QByteArray unchanged;
    const QByteArray example = fixture("example.obm");
    QTest::newRow("example round-trips byte for byte")
        << example << shows("30000", true, "10000", "2", "0", true, "11643", "283") << QStringList()
        << example;
    QTest::newRow("three lines") << fixture("three-lines.obm")
                                 << shows("30000", true, "10000", "0", "0", false, "4347", "713")
                                 << QStringList()
                                 << stateFileBytes({"30000", "1", "10000", "0", "0", "0"});
    QTest::newRow("flag 256 unticks")
        << fixture("partner-256.obm") << shows("30000", false, "10000", "0", "0", false, "0", "600")
        << QStringList() << stateFileBytes({"30000", "0", "10000", "0", "0", "0"});
    QTest::newRow("flags 2 and -1 tick")
        << fixture("partner-2.obm") << shows("30000", true, "10000", "0", "0", true, "4347", "356")
        << QStringList() << stateFileBytes({"30000", "1", "10000", "0", "0", "1"});
    QTest::newRow("partner flag no integer")
        << fixture("partner-ja.obm") << shows("30000", false, "0", "0", "0", false, "0", "0")
        << QStringList{notAnInteger(QStringLiteral("ja"))} << unchanged;
    QTest::newRow("chronic flag no integer")
        << fixture("chronic-nein.obm") << shows("30000", true, "10000", "2", "0", false, "0", "0")
        << QStringList{notAnInteger(QStringLiteral("nein"))} << unchanged;
    QTest::newRow("line ends of LF alone are data")
        << fixture("lf-only.obm")
        << shows("30000\n1\n10000\n2\n0\n1\n", false, "0", "0", "0", false, "0", "0")
        << QStringList{notAnInteger(QStringLiteral("30000\n1\n10000\n2\n0\n1\n"))} << unchanged;
    QTest::newRow("Ctrl+Z ends the data")
        << fixture("ctrl-z.obm") << shows("30000", true, "100", "0", "0", false, "4347", "515")
        << QStringList() << stateFileBytes({"30000", "1", "100", "0", "0", "0"});
    const QByteArray blanks = fixture("blanks.obm");
    QTest::newRow("blanks kept") << blanks
                                 << shows("30000", false, "0", "  5", "0", false, "18939", "221")
                                 << QStringList() << blanks;
    QTest::newRow("empty lines count as 0")
        << fixture("empty-lines.obm") << shows("0", false, "0", "0", "0", false, "0", "0")
        << QStringList() << stateFileBytes({"0", "0", "0", "0", "0", "0"});
    QTest::newRow("empty file") << QByteArray("")
                                << shows("0", false, "0", "0", "0", false, "0", "0")
                                << QStringList() << stateFileBytes({"0", "0", "0", "0", "0", "0"});
    QTest::newRow("letters fail the calculation")
        << fixture("letters-line1.obm") << shows("abc", false, "0", "0", "0", false, "0", "0")
        << QStringList{notAnInteger(QStringLiteral("abc"))} << unchanged;
    QTest::newRow("lines after the sixth ignored")
        << fixture("extra-lines.obm") << shows("30000", false, "0", "0", "0", false, "0", "600")
        << QStringList() << stateFileBytes({"30000", "0", "0", "0", "0", "0"});

    const QByteArray blankRun(40000, ' ');
    const QByteArray longLine = stateFileBytes({blankRun + "30000", "0", "\x80", "0", "0", "0"});
    CalculatorShows longShown = shows("", false, "€", "0", "0", false, "0", "600");
    longShown.ownIncome = QString::fromLatin1(blankRun) + QStringLiteral("30000");
    QTest::newRow("long line read whole, code page 1252 kept")
        << longLine << longShown << QStringList() << longLine;
}

void TestCalculatorState::restores() {
    QFETCH(QByteArray, file);
    QFETCH(CalculatorShows, shown);
    QFETCH(QStringList, errors);
    QFETCH(QByteArray, rewritten);

    WorkingDirectory directory;
    directory.write(StateFile, file);
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);

    COMPARE_SHOWS(view.shows(), shown);
    QCOMPARE(view.field("ed_jbl_partner")->isEnabled(), shown.partner);
    QCOMPARE(boxes.errorTexts(), errors);
    QCOMPARE(directory.read(StateFile), rewritten.isNull() ? file : rewritten);
}

void TestCalculatorState::noFile() {
    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);

    COMPARE_SHOWS(view.shows(), Initial);
    QVERIFY(!view.field("ed_jbl_partner")->isEnabled());
    QCOMPARE(boxes.errorTexts(), QStringList());
    QVERIFY(filesIn(directory).isEmpty());
}

void TestCalculatorState::directoryOfTheSameName() {
    WorkingDirectory directory;
    QVERIFY(QDir(directory.path()).mkdir(StateFile));
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    COMPARE_SHOWS(view.shows(), Initial);
    QCOMPARE(boxes.errorTexts(), QStringList());

    view.field("ed_jbl")->setText(QStringLiteral("30000"));
    view.calculate();
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("600"));
    QCOMPARE(boxes.errorTexts(), QStringList{AccessDenied});
    QVERIFY(QFileInfo(directory.filePath(StateFile)).isDir());
}

void TestCalculatorState::unreadableFile() {
    WorkingDirectory directory;
    const QByteArray example = fixture("example.obm");
    directory.write(StateFile, example);
    QVERIFY(QFile::setPermissions(directory.filePath(StateFile), {}));
    RecordingMessageDialogs boxes;
    {
        Unprivileged unprivileged;
        TMainDlg dialog;
        COMPARE_SHOWS(CalculatorView(dialog).shows(), Initial);
    }
    QCOMPARE(boxes.errorTexts(), QStringList{AccessDenied});
    QCOMPARE(directory.read(StateFile), example);
}

void TestCalculatorState::writeProtectedFile() {
    WorkingDirectory directory;
    const QByteArray example = fixture("example.obm");
    directory.write(StateFile, example);
    directory.writeProtect(StateFile);
    Unprivileged unprivileged;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);

    COMPARE_SHOWS(view.shows(), shows("30000", true, "10000", "2", "0", true, "11643", "283"));
    QCOMPARE(boxes.errorTexts(), QStringList{AccessDenied});

    dialog.show();
    view.field("ed_jbl")->setText(QStringLiteral("40000"));
    view.calculate();
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("383"));
    QCOMPARE(boxes.errorTexts(), (QStringList{AccessDenied, AccessDenied}));
    QVERIFY(dialog.isVisible());
    QCOMPARE(directory.read(StateFile), example);
    QCOMPARE(filesIn(directory), QStringList{StateFile});
}

void TestCalculatorState::unwritableDirectory() {
    WorkingDirectory directory;
    directory.writeProtect(QString());
    Unprivileged unprivileged;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);

    view.field("ed_jbl")->setText(QStringLiteral("30000"));
    view.calculate();
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("600"));
    QCOMPARE(boxes.errorTexts(), QStringList{AccessDenied});
    QVERIFY(filesIn(directory).isEmpty());
}

void TestCalculatorState::remembersAcrossOpenings() {
    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    {
        TMainDlg first;
        CalculatorView view(first);
        view.enter(shows("30000", false, "", "1", "500", true, "", ""));
        view.calculate();
        view.field("ed_jbl")->setText(QStringLiteral("99"));
    }
    TMainDlg second;
    COMPARE_SHOWS(CalculatorView(second).shows(),
                  shows("30000", false, "0", "1", "500", true, "4347", "261"));
    QVERIFY(!CalculatorView(second).field("ed_jbl_partner")->isEnabled());
    QCOMPARE(boxes.errorTexts(), QStringList());
}

QTEST_MAIN(TestCalculatorState)
#include "tst_calculatorstate.moc"
