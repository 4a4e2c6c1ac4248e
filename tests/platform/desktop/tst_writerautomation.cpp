#include "platform/core/AppError.h"
#include "platform/desktop/Automation.h"
#include "platform/desktop/AutomationWatch.h"
#include "tests/support/HeadlessOffice.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

using Call = AutomationObject::Call;

const QString WordApplication = QStringLiteral("Word.Application");

// An office that is not there is given up at once: well within what an office that does not
// answer is given, let alone one that starts. A bound that generous keeps the machine's speed out
// of the test.
constexpr qint64 GivesUpWithinMs = AutomationWatch::AnswerMs / 2;

// A document with a table of that many rows and columns, made as the Word export makes it.
struct Document {
    explicit Document(qint32 rows = 2, qint32 columns = 2) {
        application = Automation::real().create(WordApplication, watch);
        QVERIFY(application);
        application->put(QStringLiteral("Visible"), true);
        document =
            application->getObject(QStringLiteral("Documents"))->getObject(QStringLiteral("Add"));
        const AutomationRef range =
            application->getObject(QStringLiteral("Selection"))->getObject(QStringLiteral("Range"));
        table = document->getObject(QStringLiteral("Tables"))
                    ->callObject(QStringLiteral("Add"),
                                 {range, IntReference{&rows}, IntReference{&columns}});
    }

    // Rows and columns count from 1. The text may stay on this side until the last cell of its
    // block is put, so an error of the office can surface in a later call than the one that caused
    // it.
    void setText(qint32 row, qint32 column, const QString& text) const {
        table->callObject(QStringLiteral("Cell"), {row, column})
            ->getObject(QStringLiteral("Range"))
            ->put(QStringLiteral("Text"), text);
    }

    // Members go in reverse order: the table first, which hands over the texts still held while
    // document and application are there, and the watch last, since the application was created
    // with it.
    AutomationWatch watch;
    AutomationRef application;
    AutomationRef document;
    AutomationRef table;
};

// Texts of every kind a cell may hold: words, umlauts and "€", characters that mean something in
// XML, spaces that it would fold, tabs, line ends, a character outside the first plane, nothing.
QList<QStringList> tableOfEveryText(int rows, int columns) {
    const QStringList texts = {QStringLiteral("Apotheke, Zuzahlung für Arznei"),
                               QStringLiteral("12,50 €"),
                               QStringLiteral("<b>&amp; \"x\" 'y'</b>"),
                               QStringLiteral(" Leerzeichen davor und danach "),
                               QStringLiteral("a  b   c"),
                               QStringLiteral("mit\tTabulator"),
                               QStringLiteral("zwei\nZeilen"),
                               QStringLiteral("zwei\rAbsätze"),
                               QStringLiteral("CR LF\r\n danach"),
                               QStringLiteral("Zeichen \U0001F600 außerhalb"),
                               QString()};
    QList<QStringList> table;
    for (int row = 0; row < rows; ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column) {
            cells.append(row == 0 ? QStringLiteral("Spalte %1").arg(column + 1)
                                  : texts[(row * columns + column) % texts.size()]);
        }
        table.append(cells);
    }
    return table;
}

// Writer keeps the columns of a table that its API inserts as it made them, with three parts in
// 65,535 of the width left over, but gives them to the columns of a table it reads: a hundredth of
// a millimetre. Where the columns part is compared apart.
QStringList withoutColumnWidths(QString xml) {
    static const QRegularExpression columns(
        QStringLiteral("<style:style style:name=\"[^\"]*\" style:family=\"table-column\">.*?"
                       "</style:style>|<table:table-column [^>]*/>"),
        QRegularExpression::DotMatchesEverythingOption);
    return xml.remove(columns).replace(QStringLiteral("><"), QStringLiteral(">\n<")).split(u'\n');
}

// The fallback text matches no expected message, so a call that wrongly succeeds fails the
// comparison and says why. Exceptions other than AppError pass through.
QString messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AppError& error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// Lets a test's data table carry the argument lists as a column.
Q_DECLARE_METATYPE(QList<AutomationValue>)

class TestWriterAutomation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void tableInNewDocumentAndViewUnlocked();
    void textsReachTheDocumentABlockOfRowsAtATime();
    void failedCallsLeaveTheOfficeUsable_data();
    void failedCallsLeaveTheOfficeUsable();
    void documentClosedByTheUser();
    void largeTableIsTheSameDocument_data();
    void largeTableIsTheSameDocument();
    void officeNotThere_data();
    void officeNotThere();

private:
    HeadlessOffice m_office;
};

// A skip or a failure here keeps all the other tests from running, so they can rely on a running
// office and its URL.
void TestWriterAutomation::initTestCase() {
    if (!HeadlessOffice::installed()) {
        QSKIP("LibreOffice is not installed (scripts/install-deps.sh installs it)");
    }
    const QString failure = m_office.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    qputenv("OBOLMETER_UNO_URL", m_office.url().toUtf8());
}

// Runs before each data row too. It is needed because a document stays open in the office after
// its Document object is gone.
void TestWriterAutomation::init() {
    m_office.closeDocuments();
}

void TestWriterAutomation::tableInNewDocumentAndViewUnlocked() {
    {
        const Document made;
        QVERIFY(made.table);
        made.setText(1, 1, QStringLiteral("Gebühr"));
        made.setText(2, 2, QStringLiteral("5,00 €"));
        // Read while the Document lives: the view is locked as long as the table is being filled
        // and released when the object goes.
        const QList<HeadlessOffice::TextDocument> filling = m_office.textDocuments();
        QCOMPARE(filling.size(), 1);
        QVERIFY(filling[0].viewLocked);
    }
    const QList<HeadlessOffice::TextDocument> documents = m_office.textDocuments();
    QCOMPARE(documents.size(), 1);
    QVERIFY(!documents[0].hasLocation);
    QVERIFY(!documents[0].viewLocked);
    QCOMPARE(documents[0].tables,
             (QList<QList<QStringList>>{
                 {{QStringLiteral("Gebühr"), QString()}, {QString(), QStringLiteral("5,00 €")}}}));
}

// The office takes a table's texts a hundred rows at a time, once the last cell of a block is put,
// and the rest when the table goes: the rows before a failure in the middle stay in the document.
void TestWriterAutomation::textsReachTheDocumentABlockOfRowsAtATime() {
    QList<QStringList> expected;
    {
        const Document made(150);
        QVERIFY(made.table);
        for (qint32 row = 1; row <= 100; ++row) {
            const QStringList texts = {QStringLiteral("%1 links").arg(row),
                                       QStringLiteral("%1 rechts").arg(row)};
            made.setText(row, 1, texts[0]);
            made.setText(row, 2, texts[1]);
            expected.append(texts);
        }
        // Row 101 opens the second block, which never gets its last cell, so the text is still
        // held when the office is read below.
        made.setText(101, 1, QStringLiteral("gehalten"));
        for (qint32 row = 101; row <= 150; ++row) {
            expected.append({QString(), QString()});
        }
        QCOMPARE(m_office.textDocuments().value(0).tables, QList<QList<QStringList>>{expected});
    }
    // Leaving the scope destroyed the table and sent the rest; index 100 is row 101.
    expected[100][0] = QStringLiteral("gehalten");
    QCOMPARE(m_office.textDocuments().value(0).tables, QList<QList<QStringList>>{expected});
}

void TestWriterAutomation::failedCallsLeaveTheOfficeUsable_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QList<AutomationValue>>("arguments");
    QTest::addColumn<QString>("message");

    const auto unknown = [](const QString& name) {
        return QStringLiteral("Die Methode '%1' wird vom Automatisierungsobjekt nicht unterstützt")
            .arg(name);
    };
    // The kind of call travels as an int and is cast back in the test, so Call itself needs no
    // registration as a column type.
    const int get = int(Call::Get);
    const int method = int(Call::Method);
    const int put = int(Call::Put);
    QTest::newRow("unknown on the application")
        << QStringLiteral("application") << method << QStringLiteral("Quit")
        << QList<AutomationValue>{} << unknown(QStringLiteral("Quit"));
    QTest::newRow("unknown on the table")
        << QStringLiteral("table") << get << QStringLiteral("Rows") << QList<AutomationValue>{}
        << unknown(QStringLiteral("Rows"));
    QTest::newRow("unknown on the document")
        << QStringLiteral("document") << put << QStringLiteral("Saved")
        << QList<AutomationValue>{true} << unknown(QStringLiteral("Saved"));
    QTest::newRow("known, not taken that way")
        << QStringLiteral("application") << get << QStringLiteral("Visible")
        << QList<AutomationValue>{} << QStringLiteral("Mitglied nicht gefunden.");
    QTest::newRow("wrong type") << QStringLiteral("application") << put << QStringLiteral("Visible")
                                << QList<AutomationValue>{QStringLiteral("ja")}
                                << QStringLiteral("Typenkonflikt.");
    QTest::newRow("too few arguments")
        << QStringLiteral("table") << method << QStringLiteral("Cell") << QList<AutomationValue>{1}
        << QStringLiteral("Ungültige Anzahl von Parametern.");
    // The table has the default two rows, so row 3 is the first one past its end.
    QTest::newRow("outside the table")
        << QStringLiteral("table") << method << QStringLiteral("Cell")
        << QList<AutomationValue>{3, 1} << QStringLiteral("Ungültiger Index.");
    // The index error proves that the name was recognised: an unknown name would give the message
    // about an unsupported method. Row 0 is invalid because counting starts at 1.
    QTest::newRow("names ignore case")
        << QStringLiteral("table") << method << QStringLiteral("cELL")
        << QList<AutomationValue>{0, 0} << QStringLiteral("Ungültiger Index.");
}

// Above all, a member the office has no idea of must not cost the connection.
void TestWriterAutomation::failedCallsLeaveTheOfficeUsable() {
    QFETCH(QString, object);
    QFETCH(int, call);
    QFETCH(QString, member);
    QFETCH(QList<AutomationValue>, arguments);
    QFETCH(QString, message);

    const Document made;
    QVERIFY(made.table);
    const AutomationRef target = object == u"application" ? made.application
                                 : object == u"document"  ? made.document
                                                          : made.table;
    QCOMPARE(messageOf([&] { target->invoke(Call(call), member, arguments); }), message);

    // Cell (2, 2) is the last of the two-row table, so this put sends the texts at once and they
    // can be read while the Document lives. Below it is found at index 1, 1; value() yields an
    // empty text where a table or row is missing.
    made.setText(2, 2, QStringLiteral("danach"));
    const QList<HeadlessOffice::TextDocument> documents = m_office.textDocuments();
    QCOMPARE(documents.size(), 1);
    QCOMPARE(documents[0].tables.value(0).value(1).value(1), QStringLiteral("danach"));
}

// The put that hands the texts to the office finds the document gone.
void TestWriterAutomation::documentClosedByTheUser() {
    const Document made;
    QVERIFY(made.table);
    // Only held, not sent: the first cell does not complete the block, so closing the document
    // goes unnoticed until the put to the last cell.
    made.setText(1, 1, QStringLiteral("vorher"));
    m_office.closeDocuments();
    QCOMPARE(messageOf([&] { made.setText(2, 2, QStringLiteral("danach")); }),
             QStringLiteral("Das aufgerufene Objekt wurde von den Clients getrennt."));
    QVERIFY(m_office.running());
}

void TestWriterAutomation::largeTableIsTheSameDocument_data() {
    QTest::addColumn<QList<QStringList>>("table");
    QTest::newRow("read in whole") << tableOfEveryText(1100, 4);
    QList<QStringList> withControl = tableOfEveryText(1100, 4);
    withControl[700][2] = QStringLiteral("Steuer\x01zeichen");
    QTest::newRow("a text XML cannot carry") << withControl;
}

// The table that the office reads in whole is the one that its API makes, cell by cell.
void TestWriterAutomation::largeTableIsTheSameDocument() {
    QFETCH(QList<QStringList>, table);
    const qint32 rows = qint32(table.size());
    const qint32 columns = qint32(table[0].size());
    {
        const Document made(rows, columns);
        QVERIFY(made.table);
        for (qint32 row = 1; row <= rows; ++row) {
            for (qint32 column = 1; column <= columns; ++column) {
                made.setText(row, column, table[row - 1][column - 1]);
            }
        }
    }
    m_office.addTableDocument(table);

    const QList<HeadlessOffice::TextDocument> documents = m_office.textDocuments();
    QCOMPARE(documents.size(), 2);
    QCOMPARE(documents[0].tables.value(0).size(), rows);
    QCOMPARE(documents[0].tables, documents[1].tables);
    QCOMPARE(documents[0].columnSeparators, documents[1].columnSeparators);
    QVERIFY(!documents[0].viewLocked);
    QCOMPARE(withoutColumnWidths(m_office.flatXml(documents[0].title)),
             withoutColumnWidths(m_office.flatXml(documents[1].title)));
}

void TestWriterAutomation::officeNotThere_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("programmaticId");
    QTest::addColumn<QString>("message");
    const auto unreachable = [](const QString& url) {
        return QStringLiteral("LibreOffice ist unter „%1“ (OBOLMETER_UNO_URL) nicht zu erreichen")
            .arg(url);
    };
    const QString nobody =
        QStringLiteral("uno:pipe,name=obolmeter_nobody_listens;urp;StarOffice.ComponentContext");
    QTest::newRow("no office on the pipe") << nobody << WordApplication << unreachable(nobody);
    QTest::newRow("not a URL") << QStringLiteral("keine Adresse") << WordApplication
                               << unreachable(QStringLiteral("keine Adresse"));
    QTest::newRow("other server") << m_office.url() << QStringLiteral("Excel.Application")
                                  << QString();
}

// An office that the user names and that is not there is said so at once; a server that is not
// "Word.Application" is none.
void TestWriterAutomation::officeNotThere() {
    QFETCH(QString, url);
    QFETCH(QString, programmaticId);
    QFETCH(QString, message);
    qputenv("OBOLMETER_UNO_URL", url.toUtf8());
    QElapsedTimer clock;
    clock.start();
    AutomationWatch watch;
    AutomationRef created;
    const QString failure =
        messageOf([&] { created = Automation::real().create(programmaticId, watch); });
    qputenv("OBOLMETER_UNO_URL", m_office.url().toUtf8());
    QVERIFY(!created);
    QCOMPARE(failure, message.isEmpty() ? QStringLiteral("(no error)") : message);
    QVERIFY2(clock.elapsed() < GivesUpWithinMs, qPrintable(QString::number(clock.elapsed())));
}

// A QCoreApplication is enough, so the test needs no display.
QTEST_GUILESS_MAIN(TestWriterAutomation)
#include "tst_writerautomation.moc"
