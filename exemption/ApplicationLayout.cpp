#include "exemption/ApplicationLayout.h"

#include "exemption/ApplicationLetter.h"
#include "platform/core/AppError.h"
#include "platform/core/MoneyText.h"
#include "platform/core/PrinterUnits.h"

using PrintedPage::Page;
using PrintedPage::TextWidth;
using PrinterUnits::sheetTenths;

namespace ApplicationLayout {

namespace {

// Margins from the sheet's edges, as a letter has them.
constexpr int LeftMargin = 250;
constexpr int RightMargin = 200;
constexpr int TopMargin = 200;
constexpr int BottomMargin = 150;
// Less room than this is no sheet to write an application on.
constexpr int NarrowestContent = 1000;
constexpr int LowestContent = 1200;

// Character-cell heights and the pitches of their lines.
constexpr int TextHeight = 40;
constexpr int HeadingHeight = 48;
constexpr int TableHeight = 36;
constexpr int CounterHeight = 32;
constexpr int TextPitch = 46;
constexpr int Gap = 28;
constexpr int ItemIndent = 50;
constexpr int AmountGap = 40;
constexpr int SignatureRoom = 130;
constexpr int SignatureWidthPercent = 42;
constexpr int TablePitch = 42;
constexpr int RowGap = 8;
constexpr int ColumnGap = 30;
constexpr int RuleWidth = 3;
// Kept free of content at the foot of every page for its counter.
constexpr int CounterRoom = CounterHeight + 40;

// The longest start of the word that fits the width, at least one character, never half a
// surrogate pair.
qsizetype fittingStart(const QString& word, int width,
                       const std::function<int(const QString&)>& w) {
    qsizetype low = 1;
    qsizetype high = word.size();
    while (low < high) {
        const qsizetype middle = low + (high - low + 1) / 2;
        if (w(word.left(middle)) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    if (low < word.size() && word.at(low - 1).isHighSurrogate()) {
        low = low > 1 ? low - 1 : low + 1;
    }
    return low;
}

// The text in lines no wider than the width, broken between words, and inside a word only
// where the word alone is wider.
QStringList wrapped(const QString& text, int width, const std::function<int(const QString&)>& w) {
    QStringList lines;
    QString line;
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (w(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty()) {
            lines.append(line);
        }
        while (word.size() > 1 && w(word) > width) {
            const qsizetype start = fittingStart(word, width, w);
            lines.append(word.left(start));
            word.remove(0, start);
        }
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty()) {
        lines.append(line);
    }
    return lines;
}

// Places texts and rules page after page, from the top of the content down to the room kept
// for the counter; at the end every page gets its counter.
class PageFlow {
public:
    PageFlow(const QRect& content, const TextWidth& textWidth)
        : m_left(content.left())
        , m_top(content.top())
        , m_width(content.width())
        , m_bottom(content.top() + content.height())
        , m_textWidth(textWidth) {}

    int left() const { return m_left; }
    int right() const { return m_left + m_width; }
    int width() const { return m_width; }
    bool fits(int height) const { return y + height <= m_bottom - CounterRoom; }
    bool atTop() const { return y == m_top; }

    void newPage() {
        m_pages.append(Page());
        y = m_top;
    }
    // A page break only where the page holds something already.
    void breakUnlessAtTop() {
        if (!atTop()) {
            newPage();
        }
    }
    void gap(int height) {
        if (!atTop()) {
            y += height;
        }
    }

    int measure(const QString& text, int height, bool bold) const {
        return m_textWidth(text, height, bold);
    }
    QStringList wrap(const QString& text, int width, int height, bool bold) const {
        return wrapped(text, width,
                       [&](const QString& part) { return measure(part, height, bold); });
    }

    void text(int x, const QString& text, int height, bool bold = false) {
        m_pages.last().texts.append({{x, y}, height, text, bold});
    }
    void rightAligned(int rightEdge, const QString& text, int height, bool bold = false) {
        this->text(rightEdge - measure(text, height, bold), text, height, bold);
    }
    void rule(int from, int to) { m_pages.last().lines.append({{from, y}, {to, y}, RuleWidth}); }

    QList<Page> finish() {
        const qsizetype count = m_pages.size();
        for (qsizetype number = 1; number <= count; ++number) {
            const QString counter = QStringLiteral("Seite %1 von %2").arg(number).arg(count);
            const int x = m_left + m_width / 2 - measure(counter, CounterHeight, false) / 2;
            m_pages[number - 1].texts.append(
                {{x, m_bottom - CounterHeight}, CounterHeight, counter, false});
        }
        return m_pages;
    }

    int y = 0;

private:
    int m_left;
    int m_top;
    int m_width;
    int m_bottom;
    TextWidth m_textWidth;
    QList<Page> m_pages;
};

// Places lines one below the other at the pitch, each on a new page where the page is full.
void placeLines(PageFlow& flow, const QStringList& lines, int pitch,
                const std::function<void(int index, const QString& line)>& place) {
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (!flow.fits(pitch)) {
            flow.newPage();
        }
        place(int(index), lines.at(index));
        flow.y += pitch;
    }
}

// The letter.

using Block = ApplicationLetter::Block;

class LetterLayout {
public:
    LetterLayout(PageFlow& flow, const QList<Block>& blocks)
        : m_flow(flow)
        , m_blocks(blocks) {
        for (const Block& block : blocks) {
            if (block.kind == Block::Kind::Amount) {
                m_amountWidth =
                    qMax(m_amountWidth, flow.measure(block.amount, TextHeight, block.bold));
            }
        }
    }

    void place() {
        for (qsizetype index = 0; index < m_blocks.size(); ++index) {
            const Block& block = m_blocks.at(index);
            m_flow.gap(block.gapBefore * Gap);
            int needed = height(block);
            // Headings and the closing do not stay behind alone.
            if (index + 1 < m_blocks.size() &&
                (block.bold || m_blocks.at(index + 1).kind == Block::Kind::Signature)) {
                const Block& next = m_blocks.at(index + 1);
                needed += next.gapBefore * Gap + height(next);
            }
            if (!m_flow.fits(needed)) {
                m_flow.breakUnlessAtTop();
            }
            place(block);
        }
    }

private:
    int textWidth(const Block& block) const {
        switch (block.kind) {
        case Block::Kind::Item:
            return m_flow.width() - ItemIndent;
        case Block::Kind::Amount:
            return m_flow.width() - m_amountWidth - AmountGap;
        default:
            return m_flow.width();
        }
    }

    QStringList lines(const Block& block) const {
        return m_flow.wrap(block.text, textWidth(block), TextHeight, block.bold);
    }

    int height(const Block& block) const {
        if (block.kind == Block::Kind::Signature) {
            return SignatureRoom + RuleWidth + TablePitch;
        }
        return int(lines(block).size()) * TextPitch;
    }

    void place(const Block& block) {
        if (block.kind == Block::Kind::Signature) {
            placeSignature(block);
            return;
        }
        const int left = m_flow.left() + (block.kind == Block::Kind::Item ? ItemIndent : 0);
        placeLines(m_flow, lines(block), TextPitch, [&](int index, const QString& line) {
            if (block.right) {
                m_flow.rightAligned(m_flow.right(), line, TextHeight, block.bold);
            } else {
                m_flow.text(left, line, TextHeight, block.bold);
            }
            if (index == 0 && block.kind == Block::Kind::Item) {
                m_flow.text(m_flow.left(), QStringLiteral("–"), TextHeight);
            }
            if (index == 0 && block.kind == Block::Kind::Amount) {
                m_flow.rightAligned(m_flow.right(), block.amount, TextHeight, block.bold);
            }
        });
    }

    // Two lines to write on side by side, the place and date on the left, the signature on the
    // right, each with its caption beneath.
    void placeSignature(const Block& block) {
        m_flow.y += SignatureRoom;
        const int lineWidth = m_flow.width() * SignatureWidthPercent / 100;
        const int rightStart = m_flow.right() - lineWidth;
        m_flow.rule(m_flow.left(), m_flow.left() + lineWidth);
        m_flow.rule(rightStart, m_flow.right());
        m_flow.y += RuleWidth;
        m_flow.text(m_flow.left(), block.text, TableHeight);
        m_flow.text(rightStart, block.amount, TableHeight);
        m_flow.y += TablePitch;
    }

    PageFlow& m_flow;
    const QList<Block>& m_blocks;
    int m_amountWidth = 0;
};

// The statement of the receipts.

struct Row {
    QString number;
    QString date;
    QString purpose;
    QString fee;
    std::optional<qint64> cents;
};

struct Columns {
    int numberRight = 0;
    int dateLeft = 0;
    int dateWidth = 0;
    int purposeLeft = 0;
    int purposeWidth = 0;
    int feeRight = 0;
    int feeWidth = 0;
};

QString feeText(const YearReceipts::Entry& entry, QChar separator) {
    return entry.cents ? MoneyText::ofCents(*entry.cents, separator) : entry.receipt.fee;
}

QList<Row> datedRows(const ExemptionApplication& application) {
    QList<Row> rows;
    int number = 0;
    for (const YearReceipts::Entry& entry : application.receipts.dated) {
        rows.append({QString::number(++number) + u'.',
                     entry.date.toString(QStringLiteral("dd.MM.yyyy")), entry.receipt.purpose,
                     feeText(entry, application.separator), entry.cents});
    }
    return rows;
}

// The ledger's row number, so that the user finds the row to mend.
QList<Row> undatedRows(const ExemptionApplication& application) {
    QList<Row> rows;
    for (const YearReceipts::Entry& entry : application.receipts.undated) {
        rows.append({QString::number(entry.row) + u'.', entry.receipt.date.simplified(),
                     entry.receipt.purpose, feeText(entry, application.separator), entry.cents});
    }
    return rows;
}

const QString NumberHeader = QStringLiteral("Nr.");
const QString RowHeader = QStringLiteral("Zeile");
const QString DateHeader = QStringLiteral("Datum");
const QString PurposeHeader = QStringLiteral("Zuzahlung für");
const QString FeeHeader = QStringLiteral("Betrag");
const QString SubtotalLabel = QStringLiteral("Zwischensumme");

class StatementLayout {
public:
    StatementLayout(PageFlow& flow, const ExemptionApplication& application)
        : m_flow(flow)
        , m_application(application)
        , m_dated(datedRows(application))
        , m_undated(undatedRows(application))
        , m_columns(columns())
        , m_sumHeight(sumHeight()) {}

    void place() {
        m_flow.newPage();
        placeHead(sectionOfDated());
        qint64 carried = 0;
        for (const Row& row : std::as_const(m_dated)) {
            placeRow(
                row,
                [&] {
                    placeSum(SubtotalLabel, carried, false);
                    m_flow.newPage();
                    placeHead(sectionOfDated());
                    placeSum(QStringLiteral("Übertrag"), carried, false, false);
                },
                [&] { carried += row.cents.value_or(0); });
        }
        if (m_dated.isEmpty()) {
            m_flow.text(m_columns.purposeLeft,
                        QStringLiteral("Für %1 sind keine Zuzahlungen eingetragen.")
                            .arg(m_application.year),
                        TableHeight);
            m_flow.y += TablePitch;
        }
        placeSum(totalLabel(), carried, true);
        placeUndated();
    }

private:
    struct Section {
        QString heading;
        QString numberHeader;
    };

    Section sectionOfDated() const { return {QString(), NumberHeader}; }
    Section sectionOfUndated(bool continued) const {
        return {QStringLiteral("Ohne erkennbares Datum, nicht in der Summe enthalten") +
                    (continued ? QStringLiteral(" (Fortsetzung)") : QString()),
                RowHeader};
    }

    int widest(const QStringList& texts, bool bold = false) const {
        int width = 0;
        for (const QString& text : texts) {
            width = qMax(width, m_flow.measure(text, TableHeight, bold));
        }
        return width;
    }

    // The number, date and fee columns as wide as their widest text, the date at most a fifth and
    // the fee a quarter of the width; the purpose takes the rest.
    Columns columns() const {
        QStringList numbers{NumberHeader, RowHeader};
        QStringList dates{DateHeader};
        QStringList fees{FeeHeader,
                         MoneyText::ofCents(m_application.paidCents, m_application.separator)};
        for (const QList<Row>* rows : {&m_dated, &m_undated}) {
            for (const Row& row : *rows) {
                numbers.append(row.number);
                dates.append(row.date);
                fees.append(row.fee);
            }
        }
        Columns columns;
        const int width = m_flow.width();
        columns.dateWidth = qMin(widest(dates, true), width / 5);
        columns.feeWidth = qMin(widest(fees, true), width / 4);
        columns.numberRight = m_flow.left() + widest(numbers, true);
        columns.dateLeft = columns.numberRight + ColumnGap;
        columns.purposeLeft = columns.dateLeft + columns.dateWidth + ColumnGap;
        columns.feeRight = m_flow.right();
        columns.purposeWidth =
            columns.feeRight - columns.feeWidth - ColumnGap - columns.purposeLeft;
        return columns;
    }

    void placeHead(const Section& section) {
        placeParagraph(statementTitle(m_application.year), HeadingHeight, HeadingHeight, true);
        m_flow.y += Gap / 2;
        const Applicant& applicant = m_application.applicant;
        placeParagraph(
            QStringLiteral("Versicherte Person: %1, Versichertennummer: %2")
                .arg(QStringList{applicant.firstName, applicant.name}.join(u' ').trimmed(),
                     applicant.insuranceNumber),
            TableHeight, TablePitch, false);
        m_flow.y += Gap;
        if (!section.heading.isEmpty()) {
            placeParagraph(section.heading, TextHeight, TextPitch, true);
        }
        placeHeader(section.numberHeader);
    }

    void placeParagraph(const QString& text, int height, int pitch, bool bold) {
        placeLines(
            m_flow, m_flow.wrap(text, m_flow.width(), height, bold), pitch,
            [&](int, const QString& line) { m_flow.text(m_flow.left(), line, height, bold); });
    }

    void placeHeader(const QString& numberHeader) {
        m_flow.rightAligned(m_columns.numberRight, numberHeader, TableHeight, true);
        m_flow.text(m_columns.dateLeft, DateHeader, TableHeight, true);
        m_flow.text(m_columns.purposeLeft, PurposeHeader, TableHeight, true);
        m_flow.rightAligned(m_columns.feeRight, FeeHeader, TableHeight, true);
        m_flow.y += TablePitch;
        m_flow.rule(m_flow.left(), m_flow.right());
        m_flow.y += RowGap;
    }

    // The label in the purpose column and the amount under the fees; below rows, after a line
    // across the table.
    void placeSum(const QString& label, qint64 cents, bool bold, bool belowRows = true) {
        if (belowRows) {
            m_flow.y += RowGap;
            m_flow.rule(m_flow.left(), m_flow.right());
            m_flow.y += RowGap;
        }
        m_flow.rightAligned(m_columns.feeRight, MoneyText::ofCents(cents, m_application.separator),
                            TableHeight, bold);
        for (const QString& line : sumLabel(label, bold)) {
            m_flow.text(m_columns.purposeLeft, line, TableHeight, bold);
            m_flow.y += TablePitch;
        }
        if (!belowRows) {
            m_flow.y += RowGap;
        }
    }

    QStringList sumLabel(const QString& label, bool bold) const {
        return m_flow.wrap(label, m_columns.purposeWidth, TableHeight, bold);
    }

    // What the sum at the foot of a page takes, kept free below the rows.
    int sumHeight() const {
        const qsizetype lines =
            qMax(sumLabel(SubtotalLabel, false).size(), sumLabel(totalLabel(), true).size());
        return 2 * RowGap + RuleWidth + int(lines) * TablePitch;
    }

    QString totalLabel() const {
        return QStringLiteral("Summe der Zuzahlungen %1").arg(m_application.year);
    }

    // The row's cells wrapped in their columns, line by line; where a line leaves no room for the
    // sum at the foot, `breakPage` ends the page. `placedFee` follows the line with the fee.
    void placeRow(const Row& row, const std::function<void()>& breakPage,
                  const std::function<void()>& placedFee) {
        const QStringList dates = m_flow.wrap(row.date, m_columns.dateWidth, TableHeight, false);
        const QStringList purposes =
            m_flow.wrap(row.purpose, m_columns.purposeWidth, TableHeight, false);
        const QStringList fees = m_flow.wrap(row.fee, m_columns.feeWidth, TableHeight, false);
        const qsizetype lines = qMax(dates.size(), qMax(purposes.size(), fees.size()));
        // A row moves to the next page whole, unless it is longer than a page.
        if (!m_flow.fits(int(lines) * TablePitch + RowGap + m_sumHeight) && !m_firstRowOfPage) {
            breakPage();
            m_firstRowOfPage = true;
        }
        for (qsizetype line = 0; line < lines; ++line) {
            if (!m_flow.fits(TablePitch + m_sumHeight)) {
                breakPage();
            }
            if (line == 0) {
                m_flow.rightAligned(m_columns.numberRight, row.number, TableHeight);
                placedFee();
            }
            m_flow.text(m_columns.dateLeft, dates.value(line), TableHeight);
            m_flow.text(m_columns.purposeLeft, purposes.value(line), TableHeight);
            m_flow.rightAligned(m_columns.feeRight, fees.value(line), TableHeight);
            m_flow.y += TablePitch;
        }
        m_flow.y += RowGap;
        m_firstRowOfPage = false;
    }

    void placeUndated() {
        if (m_undated.isEmpty()) {
            return;
        }
        m_flow.y += Gap;
        const int opening = 2 * TextPitch + TablePitch + RuleWidth + RowGap + TablePitch;
        if (!m_flow.fits(opening + m_sumHeight)) {
            m_flow.newPage();
            placeHead(sectionOfUndated(false));
        } else {
            placeParagraph(sectionOfUndated(false).heading, TextHeight, TextPitch, true);
            placeHeader(RowHeader);
        }
        m_firstRowOfPage = true;
        for (const Row& row : std::as_const(m_undated)) {
            placeRow(
                row,
                [&] {
                    m_flow.newPage();
                    placeHead(sectionOfUndated(true));
                },
                [] {});
        }
    }

    PageFlow& m_flow;
    const ExemptionApplication& m_application;
    QList<Row> m_dated;
    QList<Row> m_undated;
    Columns m_columns;
    int m_sumHeight;
    bool m_firstRowOfPage = true;
};

} // namespace

QRect contentOf(const PrinterMetrics& printer) {
    const int sheetWidth = sheetTenths(printer.physicalWidth, printer.dpiX);
    const int sheetHeight = sheetTenths(printer.physicalHeight, printer.dpiY);
    const QRect printable(sheetTenths(printer.offsetX, printer.dpiX),
                          sheetTenths(printer.offsetY, printer.dpiY),
                          sheetTenths(printer.printableWidth, printer.dpiX),
                          sheetTenths(printer.printableHeight, printer.dpiY));
    const QRect margins(LeftMargin, TopMargin, sheetWidth - LeftMargin - RightMargin,
                        sheetHeight - TopMargin - BottomMargin);
    const QRect content = margins.intersected(printable).translated(-printable.topLeft());
    if (content.width() < NarrowestContent || content.height() < LowestContent) {
        throw AppError::printer(
            QStringLiteral("Das Papier des Druckers ist zu klein für den Antrag: Es muss "
                           "mindestens %1 × %2 mm groß sein")
                .arg((NarrowestContent + LeftMargin + RightMargin) / 10)
                .arg((LowestContent + TopMargin + BottomMargin) / 10));
    }
    return content;
}

QList<Page> pages(const ExemptionApplication& application, const QRect& content,
                  const TextWidth& textWidth) {
    PageFlow flow(content, textWidth);
    flow.newPage();
    const QList<Block> letter = ApplicationLetter::of(application);
    LetterLayout(flow, letter).place();
    StatementLayout(flow, application).place();
    return flow.finish();
}

QString statementTitle(int year) {
    return QStringLiteral("Aufstellung der Zuzahlungen %1").arg(year);
}

} // namespace ApplicationLayout
