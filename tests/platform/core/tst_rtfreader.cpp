/*
 * Feeds RTF bytes to RtfReader::read and compares the paragraphs and runs that come back. render
 * writes a result as one line with its character formats, so a row also shows where runs are split
 * or joined; plainText leaves the formats out where the surviving text is what matters. Font
 * families and paragraph formats appear in neither and have tests of their own. Broken input is
 * expected to yield whatever can be read, and the one error expected here is for a document over
 * MaxDocumentBytes.
 */
#include "platform/core/AppError.h"
#include "platform/core/RtfReader.h"

#include <QTest>

namespace {

// A run as "flags:text": B, I, U, the size in half points unless 24, the colour unless
// automatic; plain runs are their text alone. Runs are joined by "|", paragraphs by "¶".
QString render(const RichText& text) {
    QStringList paragraphs;
    for (const RichTextParagraph& paragraph : text.paragraphs) {
        QStringList runs;
        for (const RichTextRun& run : paragraph.runs) {
            const RichTextCharFormat& format = run.format;
            QString flags;
            flags += format.bold ? QStringLiteral("B") : QString();
            flags += format.italic ? QStringLiteral("I") : QString();
            flags += format.underline ? QStringLiteral("U") : QString();
            if (format.halfPoints != 24) {
                flags += QString::number(format.halfPoints);
            }
            if (format.colour) {
                // Each channel is padded to two hex digits, so 0, 128, 0 gives #008000.
                flags += QStringLiteral("#%1%2%3")
                             .arg(format.colour->red, 2, 16, QLatin1Char('0'))
                             .arg(format.colour->green, 2, 16, QLatin1Char('0'))
                             .arg(format.colour->blue, 2, 16, QLatin1Char('0'));
            }
            runs.append(flags.isEmpty() ? run.text : flags + u':' + run.text);
        }
        paragraphs.append(runs.join(u'|'));
    }
    return paragraphs.join(u'¶');
}

QString plainText(const RichText& text) {
    QStringList paragraphs;
    for (const RichTextParagraph& paragraph : text.paragraphs) {
        paragraphs.append(paragraph.text());
    }
    return paragraphs.join(u'¶');
}

QByteArray repeated(const QByteArray& piece, int times) {
    return piece.repeated(times);
}

} // namespace

class TestRtfReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsRunsAndParagraphs_data();
    void readsRunsAndParagraphs();
    void takesFontsFromTheTable();
    void readsParagraphFormats();
    void survivesHostileInput_data();
    void survivesHostileInput();
    void refusesOversizedInput();
};

void TestRtfReader::readsRunsAndParagraphs_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // The space that ends a control word belongs to it and is no text, so "\b b" adds just the
    // letter b.
    QTest::newRow("bold, italic, underline on and off")
        << QByteArray("{\\rtf1 a\\b b\\i c\\b0 d\\ul e\\ulnone f\\i0 g\\par}")
        << QStringLiteral("a|B:b|BI:c|I:d|IU:e|I:f|g");
    QTest::newRow("a group gives its formats back")
        << QByteArray("{\\rtf1 {\\b\\i fett}normal\\par}") << QStringLiteral("BI:fett|normal");
    QTest::newRow("plain resets the character format")
        << QByteArray("{\\rtf1\\b\\i\\ul\\fs30 a\\plain b\\par}") << QStringLiteral("BIU30:a|b");
    // \fs0 and \fs99999 leave the size at 20, so b, c and d share one format and must come back as
    // a single run.
    QTest::newRow("sizes, impossible ones ignored")
        << QByteArray("{\\rtf1\\fs18 a\\fs20 b\\fs0 c\\fs99999 d\\par}")
        << QStringLiteral("18:a|20:bcd");
    // The empty first entry of the table is number 0, the automatic colour. Number 7 lies past the
    // end and counts as automatic too, so a and x join in one run.
    QTest::newRow("colours by the table, automatic outside it")
        << QByteArray("{\\rtf1{\\colortbl ;\\red0\\green128\\blue0;\\red255\\green0\\blue0;}"
                      "\\cf1 g\\cf2 r\\cf0 a\\cf7 x\\par}")
        << QStringLiteral("#008000:g|#ff0000:r|ax");
    QTest::newRow("escapes of code page 1252 and of the syntax")
        << QByteArray("{\\rtf1 \\'e4\\'f6\\'fc\\'df\\'80 \\{\\}\\\\\\par}")
        << QStringLiteral("äöüß€ {}\\");
    // The g after \'4 is no hex digit and stays as text. The second escape meets a backslash,
    // which must still begin the \par.
    QTest::newRow("a broken escape is dropped")
        << QByteArray("{\\rtf1 a\\'4g\\'\\par}") << QStringLiteral("ag");
    QTest::newRow("unicode with its fallback")
        << QByteArray("{\\rtf1 \\u8364?, \\uc2\\u8364 EUR, \\uc0\\u8364 !\\par}")
        << QStringLiteral("€, €R, €!");
    QTest::newRow("an escape or a control word is one character of a fallback")
        << QByteArray("{\\rtf1\\u252\\'fc x\\uc2\\u228\\'e4\\b y\\par}") << QStringLiteral("ü xäy");
    QTest::newRow("a brace ends the fallback")
        << QByteArray("{\\rtf1\\uc3\\u8364{a}b\\par}") << QStringLiteral("€ab");
    QTest::newRow("negative unicode and surrogate pairs")
        << QByteArray("{\\rtf1 \\u-3913?\\u-10179?\\u-8704?\\u55357?x\\par}")
        << QStringLiteral("\uF0B7\U0001F600\uFFFDx");
    QTest::newRow("line breaks, tabs and special characters")
        << QByteArray("{\\rtf1 a\\line b\\tab c\\~d\\emdash e\\ldblquote f\\rdblquote\\par}")
        << QStringLiteral("a\u2028b\tc\u00A0d\u2014e\u201Cf\u201D");
    // A bare line end vanishes, but one right after a backslash acts like \par.
    QTest::newRow("line ends of the source are no text")
        << QByteArray("{\\rtf1 ein\r\n Wort\\\r\nneu\\par}") << QStringLiteral("ein Wort¶neu");
    QTest::newRow("unknown control words are skipped")
        << QByteArray("{\\rtf1\\viewkind4\\foo a\\bar12 b\\"
                      "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz-5 c\\par}")
        << QStringLiteral("abc");
    // While skipping, the inner group has to be counted and the escaped brace must not be;
    // otherwise the skip would end at the wrong place and lose the a or let through part of the
    // group.
    QTest::newRow("ignorable destinations are skipped whole")
        << QByteArray("{\\rtf1{\\*\\generator Writer {x}\\{;}a{\\*\\unknown b}c\\par}")
        << QStringLiteral("ac");
    QTest::newRow("destinations that are not text")
        << QByteArray("{\\rtf1{\\info{\\title Titel}{\\author A}}{\\stylesheet{\\s0 Normal;}}"
                      "Text\\par}")
        << QStringLiteral("Text");
    // \bin4 passes over the four bytes }}{{ by their count. Parsed as braces they would close the
    // picture's group early. The b is still part of the picture, while c and d are text.
    QTest::newRow("binary data may hold braces")
        << QByteArray("{\\rtf1 a{\\pict\\bin4 }}{{b}c\\bin2 {}d\\par}") << QStringLiteral("acd");
    QTest::newRow("paragraphs, empty ones and the last without a mark")
        << QByteArray("{\\rtf1 a\\par\\par b\\par c}") << QStringLiteral("a¶¶b¶c");
    QTest::newRow("an unclosed group ends with the input")
        << QByteArray("{\\rtf1 a{\\b b") << QStringLiteral("a|B:b");
    QTest::newRow("a stray closing brace before the document is ignored")
        << QByteArray("}{\\rtf1 a\\par}") << QStringLiteral("a");
    QTest::newRow("the document ends where its group closes")
        << QByteArray("{\\rtf1 a\\par}b\\par}\r\n") << QStringLiteral("a");
    QTest::newRow("the zero byte after the document is no text")
        << QByteArray("{\\rtf1 a\\par}\r\n\0", 14) << QStringLiteral("a");
}

void TestRtfReader::readsRunsAndParagraphs() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);

    QCOMPARE(render(RtfReader::read(rtf)), expected);
}

void TestRtfReader::takesFontsFromTheTable() {
    // \deff1 names the default font before the table defines it, and a, having no \f, must still
    // get Times New Roman. The digits of \panose stay out of the name, entry 2 has no braces of
    // its own, and \f5, which is not in the table, leaves the family empty. \plain returns to the
    // default font.
    const RichText text = RtfReader::read(
        "{\\rtf1\\deff1{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}"
        "{\\f1\\froman{\\*\\panose 02020603050405020304}Times New Roman;}\\f2 Gr\\'fcn;}"
        "a\\f0 b\\f2 c\\f5 d\\plain e\\par}");

    QStringList families;
    // value(0) gives an empty paragraph if there is none, so the comparison fails instead of the
    // access.
    for (const RichTextRun& run : text.paragraphs.value(0).runs) {
        families.append(run.text + u'=' + run.format.family);
    }
    QCOMPARE(families, (QStringList{QStringLiteral("a=Times New Roman"),
                                    QStringLiteral("b=Verdana"), QStringLiteral("c=Grün"),
                                    QStringLiteral("d="), QStringLiteral("e=Times New Roman")}));
}

void TestRtfReader::readsParagraphFormats() {
    // b keeps the formats of a, because \par does not reset them and \pard does. The \par of d
    // stands inside its group, so d still has the group's formats, and e is back to those before
    // it. Spacing is held between 0 and 31680: -5 becomes 0 and 99999 becomes 31680.
    const RichText text = RtfReader::read("{\\rtf1\\pard\\keepn\\sb100\\sa60 a\\par b\\par"
                                          "\\pard c\\par{\\keepn\\sb-5\\sa99999 d\\par}e\\par"
                                          "\\fs30\\par}");

    struct Expected {
        QString text;
        bool keepWithNext;
        int spaceBefore;
        int spaceAfter;
    };
    const QList<Expected> expected = {
        {QStringLiteral("a"), true, 100, 60}, {QStringLiteral("b"), true, 100, 60},
        {QStringLiteral("c"), false, 0, 0},   {QStringLiteral("d"), true, 0, 31680},
        {QStringLiteral("e"), false, 0, 0},   {QString(), false, 0, 0}};
    // The loop indexes both lists with at(), which requires a valid index, so the sizes must match
    // first.
    QCOMPARE(text.paragraphs.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const RichTextParagraph& paragraph = text.paragraphs.at(i);
        QCOMPARE(paragraph.text(), expected.at(i).text);
        QCOMPARE(paragraph.keepWithNext, expected.at(i).keepWithNext);
        QCOMPARE(paragraph.spaceBeforeTwips, expected.at(i).spaceBefore);
        QCOMPARE(paragraph.spaceAfterTwips, expected.at(i).spaceAfter);
    }
    // An empty paragraph is as high as the format of its mark.
    QCOMPARE(text.paragraphs.last().markFormat.halfPoints, 30);
}

void TestRtfReader::survivesHostileInput_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nesting up to the bound")
        << repeated("{", RtfReader::MaxGroupDepth) + "x" + repeated("}", RtfReader::MaxGroupDepth)
        << QStringLiteral("x");
    // This opens one group more than the bound. The x in it is lost, but its closing brace must
    // still be matched, so that y stands at the deepest permitted level again.
    QTest::newRow("a group beyond the bound is dropped")
        << "{" + repeated("{", RtfReader::MaxGroupDepth) + "x}y" +
               repeated("}", RtfReader::MaxGroupDepth)
        << QStringLiteral("y");
    // A reader that called itself for each brace could run out of stack on this input.
    QTest::newRow("deep nesting never closed") << repeated("{", 200000) << QString();
    QTest::newRow("nothing but closing braces") << repeated("}", 200000) << QString();
    QTest::newRow("huge numbers saturate")
        << QByteArray("{\\rtf1\\fs99999999999999999999 a\\u99999999999?b"
                      "\\sb-99999999999\\cf99999999999 c\\par}")
        << QStringLiteral("a\uFFFDbc");
    QTest::newRow("a fallback longer than the text")
        << QByteArray("{\\rtf1\\uc99999999999\\u65 abc\\par}") << QStringLiteral("A");
    // The count has to be limited to the bytes that are left, or the reader would run past its
    // input.
    QTest::newRow("binary data beyond the end")
        << QByteArray("{\\rtf1 a\\bin99999999999 xyz}") << QStringLiteral("a");
    QTest::newRow("a backslash at the end") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    QTest::newRow("a control word at the end") << QByteArray("{\\rtf1 a\\b") << QStringLiteral("a");
    QTest::newRow("an escape cut short") << QByteArray("{\\rtf1 a\\'f") << QStringLiteral("a");
    // Cp1252 does decode the unassigned byte 0x81 to a character, as its own test demands, but
    // here the reader has to leave it out of the text.
    QTest::newRow("control characters are no text")
        << QByteArray("{\\rtf1 a\x01\\'00\\'81\\uc0\\u0 b\x7F\\par}", 32) << QStringLiteral("ab");
    QTest::newRow("many paragraphs")
        << "{\\rtf1 " + repeated("\\par ", 100000) + "x}" << QString(100000, u'¶') + u'x';
}

void TestRtfReader::survivesHostileInput() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);

    QCOMPARE(plainText(RtfReader::read(rtf)), expected);
}

void TestRtfReader::refusesOversizedInput() {
    // A document of exactly the bound is accepted. It holds no braces or control words, so each
    // byte becomes one character and the two sizes can be compared.
    const QByteArray largest(RtfReader::MaxDocumentBytes, 'a');
    QCOMPARE(plainText(RtfReader::read(largest)).size(), largest.size());
    try {
        // Depending on the build settings, + may yield a QStringBuilder expression, and the
        // explicit QByteArray turns it into real bytes.
        RtfReader::read(QByteArray(largest + 'a'));
        QFAIL("read more than the bound");
    } catch (const AppError& error) {
        QCOMPARE(error.kind(), AppError::Kind::Limit);
        // The 1024 is written out here and not derived from MaxDocumentBytes.
        QCOMPARE(error.message(), QStringLiteral("Das Dokument ist größer als 1024 KB"));
    }
}

// Q_OBJECT stands in a .cpp file, so moc's output is included at the end, after the class it
// refers to.
QTEST_GUILESS_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
