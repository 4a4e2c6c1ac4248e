/*
 * Tests the rich text that the info view beside the calculator and beside the ledger shows, by
 * comparing the view's QTextDocument with the resource it comes from. Each dialog is built for one
 * Beside value, and the tests walk its blocks and fragments. showsItsDocument reads the resource a
 * second time with RtfReader and takes that as the expectation, while the formatting tests hold
 * fixed texts and values. The last two tests cover the loading: a repeated showing, and a resource
 * that is not found. After each test, cleanup checks that no window stayed open.
 */
#include "infotexts/InfoText.h"
#include "infotexts/RawResources.h"
#include "infotexts/RichTextDocument.h"
#include "platform/core/RtfReader.h"
#include "platform/forms/EventGuard.h"
#include "tests/infotexts/InfoTextDialog.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QScrollBar>
#include <QTextBlock>

namespace {

QString resourceOf(Beside beside) {
    return beside == Beside::Calculator ? QStringLiteral("zuzahlungrtf")
                                        : QStringLiteral("katalogrtf");
}

// The first fragment of the view whose text starts so.
QTextFragment fragmentStarting(const QTextEdit& view, const QString& text) {
    // A fragment is a run of characters with one format, so a text is found only where such a run
    // begins. "Achtung:" in the middle of a run would be passed over. The first match in document
    // order wins.
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().text().startsWith(text)) {
                return fragment.fragment();
            }
        }
    }
    // A default fragment is invalid, and callers test isValid() before they use its format or
    // position.
    return {};
}

} // namespace

class TestInfoTextView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void showsItsDocument_data();
    void showsItsDocument();
    void formatsAsTheDocumentSays_data();
    void formatsAsTheDocumentSays();
    void catalogueOpeningKeepsWithTheNext();
    void eachShowingLoadsAnewFromTheStart_data();
    void eachShowingLoadsAnewFromTheStart();
    void missingResourceIsShownAndLeavesTheView();
};

void TestInfoTextView::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestInfoTextView::showsItsDocument_data() {
    QTest::addColumn<Beside>("beside");

    QTest::newRow("calculator") << Beside::Calculator;
    QTest::newRow("ledger") << Beside::Ledger;
}

void TestInfoTextView::showsItsDocument() {
    QFETCH(Beside, beside);

    InfoTextDialog shown(beside);
    const QTextEdit& view = *shown.view;
    QVERIFY(view.isReadOnly());
    QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(view.lineWrapMode(), QTextEdit::WidgetWidth);

    // Paragraph for paragraph, and every piece in the document's face and size, so the dialog's
    // own font shows nowhere.
    const RichText text = RtfReader::read(RawResources::find(resourceOf(beside)));
    // The count comes first because the loop below steps blocks and paragraphs side by side and
    // ends with the paragraphs; a surplus block would otherwise go unnoticed.
    QCOMPARE(view.document()->blockCount(), text.paragraphs.size());
    QTextBlock block = view.document()->begin();
    for (const RichTextParagraph& paragraph : text.paragraphs) {
        QCOMPARE(block.text(), paragraph.text());
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QFont font = fragment.fragment().charFormat().font();
            QCOMPARE(font.families(), QStringList{QStringLiteral("Verdana")});
            QVERIFY(font.pointSizeF() >= 8);
        }
        block = block.next();
    }
}

void TestInfoTextView::formatsAsTheDocumentSays_data() {
    QTest::addColumn<Beside>("beside");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("style");
    QTest::addColumn<qreal>("points");

    // A default QColor is invalid, which marks the rows whose text must carry no colour of its
    // own.
    const QColor automatic;
    const QColor green(0, 128, 0);
    const QColor red(255, 0, 0);
    QTest::newRow("heading") << Beside::Calculator << QStringLiteral("Belastungsgrenzen") << green
                             << QStringLiteral("bold") << 10.0;
    QTest::newRow("warning") << Beside::Calculator << QStringLiteral("Achtung:") << red
                             << QStringLiteral("bold") << 9.0;
    QTest::newRow("body") << Beside::Calculator << QStringLiteral("Alle Zuzahlungen") << automatic
                          << QString() << 9.0;
    QTest::newRow("footer") << Beside::Ledger << QStringLiteral("Stand: 08.04.2004") << automatic
                            << QStringLiteral("italic") << 8.0;
    QTest::newRow("sub-heading") << Beside::Ledger << QStringLiteral("... beim Arztbesuch") << red
                                 << QStringLiteral("underline") << 9.0;
    QTest::newRow("label") << Beside::Ledger << QStringLiteral("Wie es sich ändert") << automatic
                           << QStringLiteral("bold") << 9.0;
}

void TestInfoTextView::formatsAsTheDocumentSays() {
    QFETCH(Beside, beside);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(QString, style);
    QFETCH(qreal, points);

    InfoTextDialog shown(beside);
    // The fragment points into the view's document, so it may be used only while shown lives.
    const QTextFragment fragment = fragmentStarting(*shown.view, text);
    QVERIFY2(fragment.isValid(), qPrintable(text));
    const QTextCharFormat format = fragment.charFormat();
    // The automatic colour sets none, so the text takes the view's.
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), colour.isValid());
    if (colour.isValid()) {
        QCOMPARE(format.foreground().color(), colour);
    }
    // Both sides are booleans, so a row also rules out the styles it does not name: "bold" demands
    // bold and forbids italic and underline, and the empty style of "body" forbids all three.
    QCOMPARE(format.fontWeight() == QFont::Bold, style == u"bold");
    QCOMPARE(format.fontItalic(), style == u"italic");
    QCOMPARE(format.fontUnderline(), style == u"underline");
    QCOMPARE(format.fontPointSize(), points);
}

void TestInfoTextView::catalogueOpeningKeepsWithTheNext() {
    InfoTextDialog shown(Beside::Ledger);
    const QTextBlock heading = shown.view->document()->firstBlock();
    const QTextBlockFormat opening = heading.blockFormat();
    const qreal fivePoints = 5 * RichTextDocument::pixelsPerPoint();
    QVERIFY(opening.boolProperty(RichTextDocument::KeepWithNext));
    QCOMPARE(opening.topMargin(), fivePoints);
    QCOMPARE(opening.bottomMargin(), fivePoints);

    const QTextFragment subHeading =
        fragmentStarting(*shown.view, QStringLiteral("... beim Arztbesuch"));
    QVERIFY(subHeading.isValid());
    const QTextBlockFormat later =
        shown.view->document()->findBlock(subHeading.position()).blockFormat();
    QVERIFY(!later.boolProperty(RichTextDocument::KeepWithNext));
    QCOMPARE(later.topMargin(), 0.0);
}

void TestInfoTextView::eachShowingLoadsAnewFromTheStart_data() {
    QTest::addColumn<Beside>("beside");

    QTest::newRow("calculator") << Beside::Calculator;
    QTest::newRow("ledger") << Beside::Ledger;
}

void TestInfoTextView::eachShowingLoadsAnewFromTheStart() {
    QFETCH(Beside, beside);

    InfoTextDialog shown(beside);
    QTextEdit& view = *shown.view;
    const QString document = view.toPlainText();
    // Moving the cursor to the end scrolls the view down. The check that the bar has left 0 gives
    // the last comparison its meaning: a document that fits without scrolling would pass it
    // untested.
    view.moveCursor(QTextCursor::End);
    QScrollBar& scrollBar = *view.verticalScrollBar();
    QVERIFY(scrollBar.value() > 0);
    // setPlainText puts the cursor back at the start, so it is moved to the end once more;
    // otherwise position 0 after the showing would prove nothing.
    view.setPlainText(QStringLiteral("verändert"));
    view.moveCursor(QTextCursor::End);

    // The same dialog is hidden and shown again, so the reload must come from the showing and not
    // from construction.
    shown.dialog->hide();
    shown.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.dialog.get()));
    QCOMPARE(view.toPlainText(), document);
    QCOMPARE(view.textCursor().position(), 0);
    QCOMPARE(scrollBar.value(), 0);
}

void TestInfoTextView::missingResourceIsShownAndLeavesTheView() {
    RecordingMessageDialogs boxes;
    QTextEdit view;
    view.setPlainText(QStringLiteral("bisher"));

    // run() gives false when the load fails, and the error text arrives in the recorder, which has
    // to exist before the call. The old text must survive, so load may not clear the view before
    // it has found the resource.
    QVERIFY(!EventGuard::run(&view, [&view] { InfoText::load(view, QStringLiteral("hilfertf")); }));
    QCOMPARE(boxes.errorTexts(), QStringList{QStringLiteral("Ressource hilfertf nicht gefunden.")});
    QCOMPARE(view.toPlainText(), QStringLiteral("bisher"));
}

QTEST_MAIN(TestInfoTextView)
#include "tst_infotextview.moc"
