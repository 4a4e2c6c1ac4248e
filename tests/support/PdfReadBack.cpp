/*
 * Runs poppler's command line tools on a PDF and turns their output into values a test can
 * compare. of() asks pdfinfo for the title and then pdftotext for an XML listing of pages and word
 * boxes, which it reads as a stream; the text methods work on the words gathered there. picture()
 * stands apart and renders one page through a temporary folder. The first failure is kept as text.
 */
#include "tests/support/PdfReadBack.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Standard output of the tool, or a null array when it fails.
QByteArray run(const QString& program, const QStringList& arguments, QString& failure) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also ends up here, as does one that runs longer than 30
    // seconds; errorString() then tells which.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        failure = program + QStringLiteral(" failed: ") + process.errorString() + u' ' +
                  QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return process.readAllStandardOutput();
}

// A missing or unreadable attribute counts as 0.
qreal attribute(const QXmlStreamReader& reader, const char* name) {
    return reader.attributes().value(QLatin1StringView(name)).toDouble();
}

} // namespace

PdfReadBack PdfReadBack::of(const QString& path) {
    PdfReadBack pdf;
    const QByteArray info =
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path},
            pdf.failure);
    if (!pdf.failure.isEmpty()) {
        return pdf;
    }
    // Multiline matching lets ^ and $ fit at each line of pdfinfo's output, not just at its two
    // ends.
    static const QRegularExpression title(QStringLiteral("^Title:\\s*(.*)$"),
                                          QRegularExpression::MultilineOption);
    pdf.title = title.match(QString::fromUtf8(info)).captured(1).trimmed();

    const QByteArray boxes = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                  QStringLiteral("UTF-8"), path, QStringLiteral("-")},
                                 pdf.failure);
    QXmlStreamReader reader(boxes);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (reader.name() == u"page") {
            pdf.pages.append(QSizeF(attribute(reader, "width"), attribute(reader, "height")));
        } else if (reader.name() == u"word") {
            Word word;
            // Words follow the start of their page in the listing, so the page begun last is
            // theirs: after the second page element the size is 2 and the index 1.
            word.page = int(pdf.pages.size()) - 1;
            word.box = QRectF(QPointF(attribute(reader, "xMin"), attribute(reader, "yMin")),
                              QPointF(attribute(reader, "xMax"), attribute(reader, "yMax")));
            // Ligatures come back as one character; a reader of the page sees their letters.
            word.text = reader.readElementText().normalized(QString::NormalizationForm_KC);
            pdf.words.append(word);
        }
    }
    // If pdftotext failed, the reader complains about empty input as well; the tool's own message,
    // noted first, is the one to keep.
    if (reader.hasError() && pdf.failure.isEmpty()) {
        pdf.failure = QStringLiteral("pdftotext output: ") + reader.errorString();
    }
    return pdf;
}

QImage PdfReadBack::picture(const QString& path, int page, int dpi) {
    QTemporaryDir directory;
    const QString root = directory.filePath(QStringLiteral("page"));
    // pdftoppm counts pages from 1, so page 0 is asked for as "1".
    const QString number = QString::number(page + 1);
    QString failure;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-r"),
         QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-singlefile"), path, root},
        failure);
    // With -singlefile the tool adds no page number to the name, just the suffix for grey
    // pictures. The image is loaded before the folder is removed on return.
    return failure.isEmpty() ? QImage(root + QStringLiteral(".pgm")) : QImage();
}

QStringList PdfReadBack::texts() const {
    QStringList all;
    for (const Word& word : words) {
        all.append(word.text);
    }
    return all;
}

QStringList PdfReadBack::linesOnPage(int page) const {
    QList<Word> sorted = wordsOnPage(page);
    std::sort(sorted.begin(), sorted.end(),
              [](const Word& a, const Word& b) { return a.box.top() < b.box.top(); });
    QList<QList<Word>> lines;
    for (const Word& word : std::as_const(sorted)) {
        // Each top is measured against the first word of the line, the highest one, so small steps
        // cannot add up: tops of 100, 100.6 and 101.2 give two lines, the third word being 1.2
        // below the first.
        if (lines.isEmpty() || word.box.top() - lines.last().first().box.top() >= 1) {
            lines.append(QList<Word>());
        }
        lines.last().append(word);
    }
    QStringList texts;
    for (QList<Word>& line : lines) {
        // The sort by top left the words of a line in no useful order across it.
        std::sort(line.begin(), line.end(),
                  [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
        QStringList inLine;
        for (const Word& word : std::as_const(line)) {
            inLine.append(word.text);
        }
        texts.append(inLine.join(u' '));
    }
    return texts;
}

QList<PdfReadBack::Word> PdfReadBack::wordsOnPage(int page) const {
    QList<Word> on;
    for (const Word& word : words) {
        if (word.page == page) {
            on.append(word);
        }
    }
    return on;
}
