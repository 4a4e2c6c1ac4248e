#include "exemption/ApplicationLayout.h"

#include "exemption/ApplicationLetter.h"
#include "exemption/PersonSums.h"
#include "platform/core/AppError.h"
#include "platform/core/MoneyText.h"
#include "platform/core/PrinterUnits.h"

#include <QHash>

#include <optional>

using PrintedPage::Page;
using PrintedPage::PageSink;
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
// The address field of a letter after DIN 5008 (form B), which a window envelope shows: 45 mm from
// the sheet's top, 45 mm high, the sender's line at the foot of its first 17.7 mm, the recipient
// below it; the text begins where the letter's does, 25 mm from the left. From the top margin,
// where the content begins unless the printer cannot print there.
constexpr int ReturnAddressTop = 590 - TopMargin;
constexpr int ReturnAddressHeight = 28;
constexpr int RecipientTop = 627 - TopMargin;
constexpr int AddressFieldBottom = 900 - TopMargin;
// Has to stay below 50, or the two lines would meet: at a width of 1650 each is 693 long and 264
// stay free between them.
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
    // A binary search over the length, which relies on a longer start never being narrower. The
    // word must not be empty. Where even one character is too wide, low stays at 1, so the caller
    // still makes progress.
    qsizetype low = 1;
    qsizetype high = word.size();
    while (low < high) {
        // Rounded up, since low = middle would otherwise repeat forever once high is low + 1. With
        // 10 characters of which 4 fit, the middles are 6, 3, 4 and 5, and 4 is left.
        const qsizetype middle = low + (high - low + 1) / 2;
        if (w(word.left(middle)) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // The cut would separate the two halves of one character. It moves back by one, or, where
    // nothing would then be left, forward to take the whole pair even if that is too wide.
    if (low < word.size() && word.at(low - 1).isHighSurrogate()) {
        low = low > 1 ? low - 1 : low + 1;
    }
    return low;
}

// Whether the text is its words with one space between each two, as a line of wrapped() is.
bool isSpacedOnce(const QString& text) {
    if (text.startsWith(u' ') || text.endsWith(u' ')) {
        return false;
    }
    return !text.contains(QLatin1String("  "));
}

// The text in lines no wider than the width, broken between words, and inside a word only
// where the word alone is wider. A text that fits is measured once: a line only grows wider
// word by word.
QStringList wrapped(const QString& text, int width, const std::function<int(const QString&)>& w) {
    if (isSpacedOnce(text) && w(text) <= width) {
        return {text};
    }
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
// for the counter. It lays the pages out either to count them, keeping nothing, or, knowing their
// count, to hand each to the sink with its counter as soon as the next one begins.
class PageFlow {
public:
    // Counts the pages unless `count` is given.
    PageFlow(const QRect& content, const TextWidth& textWidth, PageSink& sink,
             std::optional<int> count = {})
        : m_left(content.left())
        , m_top(content.top())
        , m_width(content.width())
        , m_bottom(content.top() + content.height())
        , m_textWidth(textWidth)
        , m_sink(sink)
        , m_count(count) {}

    int left() const { return m_left; }
    // The edge just past the content, left plus width; QRect::right() would be one less.
    int right() const { return m_left + m_width; }
    int width() const { return m_width; }
    // A height that ends exactly at the reserved room still fits. With the content from 0 to 2000
    // the last usable position is 1928, and the counter starts at 1968.
    bool fits(int height) const { return y + height <= m_bottom - CounterRoom; }
    bool atTop() const { return y == m_top; }

    void newPage() {
        if (m_number > 0) {
            endPage();
        }
        ++m_number;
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
    // How far the layout has come, for the counting.
    void reached(qint64 done, qint64 all) {
        m_done = done;
        m_all = all;
    }

    int measure(const QString& text, int height, bool bold) const {
        return m_textWidth(text, height, bold);
    }
    QStringList wrap(const QString& text, int width, int height, bool bold) const {
        return wrapped(text, width,
                       [&](const QString& part) { return measure(part, height, bold); });
    }

    // Texts and rules are only kept, and right-aligned ones only measured, where pages are handed
    // over.
    void text(int x, const QString& text, int height, bool bold = false) {
        if (m_count) {
            m_page.texts.append({{x, y}, height, text, bold});
        }
    }
    void rightAligned(int rightEdge, const QString& text, int height, bool bold = false) {
        if (m_count) {
            this->text(rightEdge - measure(text, height, bold), text, height, bold);
        }
    }
    void rule(int from, int to) {
        if (m_count) {
            m_page.lines.append({{from, y}, {to, y}, RuleWidth});
        }
    }

    // Ends the last page; the count of the pages.
    int finish() {
        endPage();
        return m_number;
    }

    // The top edge of what is drawn next. It is public because the layouts advance it themselves,
    // after drawing everything that belongs on the same line.
    int y = 0;

private:
    void endPage() {
        if (!m_count) {
            m_sink.counting(m_done, m_all);
            return;
        }
        const QString counter = QStringLiteral("Seite %1 von %2").arg(m_number).arg(*m_count);
        const int x = m_left + m_width / 2 - measure(counter, CounterHeight, false) / 2;
        m_page.texts.append({{x, m_bottom - CounterHeight}, CounterHeight, counter, false});
        m_sink.take(std::exchange(m_page, Page()), m_number, *m_count);
    }

    int m_left;
    int m_top;
    int m_width;
    int m_bottom;
    TextWidth m_textWidth;
    PageSink& m_sink;
    std::optional<int> m_count;
    int m_number = 0;
    Page m_page;
    qint64 m_done = 0;
    qint64 m_all = 0;
};

// Places lines one below the other at the pitch, each on a new page where the page is full.
void placeLines(PageFlow& flow, const QStringList& lines, int pitch,
                const std::function<void(int index, const QString& line)>& place) {
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // Asked for each line anew, so that a paragraph longer than the rest of the page continues
        // on the next. The callback draws at flow.y and must leave it alone, as the pitch is added
        // here.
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
        , m_top(flow.y)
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
            // Added before the room is checked, so that it counts against this page. If the block
            // then moves to a new page, y is reset and the gap disappears with it.
            m_flow.gap(block.gapBefore * Gap);
            int needed = height(block);
            // Headings and the closing do not stay behind alone.
            if (index + 1 < m_blocks.size() &&
                (block.bold || m_blocks.at(index + 1).kind == Block::Kind::Signature)) {
                const Block& next = m_blocks.at(index + 1);
                // The block and its successor are checked as one. A greeting of one line before
                // the signature needs 46 + 175 = 221, so both move together if less is left. Bold
                // amounts are kept with their successor in the same way.
                needed += next.gapBefore * Gap + height(next);
            }
            // A block taller than a whole page starts at the top of one and is split there by
            // placeLines; breaking again at the top would only leave an empty page.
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
            // At a width of 1650 and a widest amount of 250 the label gets 1360, which keeps it 40
            // clear of that amount on every line.
            return m_flow.width() - m_amountWidth - AmountGap;
        default:
            return m_flow.width();
        }
    }

    QStringList lines(const Block& block) const {
        return m_flow.wrap(block.text, textWidth(block), TextHeight, block.bold);
    }

    int height(const Block& block) const {
        switch (block.kind) {
        case Block::Kind::Signature:
            return SignatureRoom + RuleWidth + int(signatureCaptions(block).size()) * TablePitch;
        case Block::Kind::ReturnAddress:
        case Block::Kind::Recipient:
            return 0;
        default:
            return int(lines(block).size()) * TextPitch;
        }
    }

    void place(const Block& block) {
        switch (block.kind) {
        case Block::Kind::Signature:
            placeSignature(block);
            return;
        case Block::Kind::ReturnAddress:
            placeReturnAddress(block);
            return;
        case Block::Kind::Recipient:
            placeRecipient(block);
            return;
        default:
            break;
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

    int signatureWidth() const { return m_flow.width() * SignatureWidthPercent / 100; }

    // The two captions line by line, each wrapped to the width of its line.
    QList<std::pair<QString, QString>> signatureCaptions(const Block& block) const {
        const QStringList left = m_flow.wrap(block.text, signatureWidth(), TableHeight, false);
        const QStringList right = m_flow.wrap(block.amount, signatureWidth(), TableHeight, false);
        QList<std::pair<QString, QString>> captions;
        for (qsizetype line = 0; line < qMax(left.size(), right.size()); ++line) {
            captions.append({left.value(line), right.value(line)});
        }
        return captions;
    }

    // Two lines to write on side by side, the place and date on the left, the signature on the
    // right, each with its caption beneath.
    void placeSignature(const Block& block) {
        m_flow.y += SignatureRoom;
        const int lineWidth = signatureWidth();
        const int rightStart = m_flow.right() - lineWidth;
        if (!block.text.isEmpty()) {
            m_flow.rule(m_flow.left(), m_flow.left() + lineWidth);
        }
        m_flow.rule(rightStart, m_flow.right());
        m_flow.y += RuleWidth;
        for (const auto& [left, right] : signatureCaptions(block)) {
            m_flow.text(m_flow.left(), left, TableHeight);
            m_flow.text(rightStart, right, TableHeight);
            m_flow.y += TablePitch;
        }
    }

    // The field's lines stand where the window shows them, below what came before on the first
    // page; what follows begins below the field.
    // A sender too long for one line takes the lines above it.
    void placeReturnAddress(const Block& block) {
        const QStringList lines =
            m_flow.wrap(block.text, m_flow.width(), ReturnAddressHeight, false);
        m_flow.y =
            qMax(m_flow.y, m_top + ReturnAddressTop - int(lines.size() - 1) * ReturnAddressHeight);
        for (const QString& line : lines) {
            m_flow.text(m_flow.left(), line, ReturnAddressHeight);
            m_flow.y += ReturnAddressHeight;
        }
    }

    void placeRecipient(const Block& block) {
        m_flow.y = qMax(m_flow.y, m_top + RecipientTop);
        for (const QString& line : block.text.split(u'\n')) {
            m_flow.text(m_flow.left(), line, TextHeight);
            m_flow.y += TextPitch;
        }
        m_flow.y = qMax(m_flow.y, m_top + AddressFieldBottom);
    }

    PageFlow& m_flow;
    // Where the first page's content begins.
    int m_top;
    // Kept by reference, like the flow, so the list has to outlive the layout; pages() holds it in
    // a local variable for that reason.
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
    QString person = {};
};

struct Columns {
    int numberRight = 0;
    int dateLeft = 0;
    int dateWidth = 0;
    int purposeLeft = 0;
    int purposeWidth = 0;
    // Where the receipts name their persons; none else.
    int personLeft = 0;
    int personWidth = 0;
    int feeRight = 0;
    int feeWidth = 0;

    bool persons() const { return personWidth > 0; }
};

// The statement's rows, made as they are placed rather than held, since a long statement would
// hold each of its texts again.
class StatementRows {
public:
    explicit StatementRows(const ExemptionApplication& application)
        : m_application(application) {}

    qsizetype datedCount() const { return m_application.receipts.dated.size(); }
    qsizetype undatedCount() const { return m_application.receipts.undated.size(); }

    // Numbered from 1 in the order of their dates.
    Row dated(qsizetype index) {
        const YearReceipts::Entry& entry = m_application.receipts.dated.at(index);
        return {QString::number(index + 1) + u'.',
                dateText(entry.date),
                entry.receipt.purpose,
                feeText(entry),
                entry.cents,
                personText(entry)};
    }
    // With the ledger's row number, so that the user finds the row to mend.
    Row undated(qsizetype index) {
        const YearReceipts::Entry& entry = m_application.receipts.undated.at(index);
        return {QString::number(entry.row) + u'.',
                entry.receipt.date.simplified(),
                entry.receipt.purpose,
                feeText(entry),
                entry.cents,
                personText(entry)};
    }

private:
    // A person's name as the sums by person give it, each written once.
    QString personText(const YearReceipts::Entry& entry) {
        if (m_application.sumsByPerson.isEmpty() || entry.receipt.person.isEmpty()) {
            return {};
        }
        auto found = m_persons.constFind(entry.receipt.person);
        if (found == m_persons.constEnd()) {
            found = m_persons.insert(entry.receipt.person,
                                     PersonSums::nameOf(entry.receipt.person, m_application.persons,
                                                        m_application.applicant));
        }
        return *found;
    }

    // The days of one year, each written once.
    QString dateText(const QDate& date) {
        auto found = m_dates.constFind(date.toJulianDay());
        if (found == m_dates.constEnd()) {
            found = m_dates.insert(date.toJulianDay(), date.toString(QStringLiteral("dd.MM.yyyy")));
        }
        return *found;
    }

    QString feeText(const YearReceipts::Entry& entry) const {
        return entry.cents ? MoneyText::ofCents(*entry.cents, m_application.separator)
                           : entry.receipt.fee;
    }

    const ExemptionApplication& m_application;
    QHash<qint64, QString> m_dates;
    QHash<QString, QString> m_persons;
};

const QString NumberHeader = QStringLiteral("Nr.");
const QString RowHeader = QStringLiteral("Zeile");
const QString DateHeader = QStringLiteral("Datum");
const QString PurposeHeader = QStringLiteral("Zuzahlung für");
const QString FeeHeader = QStringLiteral("Betrag");
const QString PersonHeader = QStringLiteral("Person");
const QString SubtotalLabel = QStringLiteral("Zwischensumme");

// How often the counting of pages is told how far it has come while the columns are measured.
constexpr qsizetype RowsBetweenReports = 256;

// The number, date and fee columns as wide as their widest text, the date at most a fifth and
// the fee a quarter of the width; the purpose takes the rest. The measuring of every row is half
// the counting of the pages.
Columns columnsOf(const PageFlow& flow, StatementRows& rows,
                  const ExemptionApplication& application, PageSink& sink) {
    const auto measure = [&flow](const QString& text) {
        return flow.measure(text, TableHeight, true);
    };
    int numbers = qMax(measure(NumberHeader), measure(RowHeader));
    int dates = measure(DateHeader);
    int persons = measure(PersonHeader);
    int fees = qMax(measure(FeeHeader),
                    measure(MoneyText::ofCents(application.paidCents, application.separator)));
    const qsizetype count = rows.datedCount() + rows.undatedCount();
    for (qsizetype index = 0; index < count; ++index) {
        if (index % RowsBetweenReports == 0) {
            sink.counting(index, 2 * count);
        }
        const Row row =
            index < rows.datedCount() ? rows.dated(index) : rows.undated(index - rows.datedCount());
        numbers = qMax(numbers, measure(row.number));
        dates = qMax(dates, measure(row.date));
        fees = qMax(fees, measure(row.fee));
        persons = qMax(persons, measure(row.person));
    }
    Columns columns;
    const int width = flow.width();
    columns.dateWidth = qMin(dates, width / 5);
    columns.feeWidth = qMin(fees, width / 4);
    columns.numberRight = flow.left() + numbers;
    columns.dateLeft = columns.numberRight + ColumnGap;
    columns.purposeLeft = columns.dateLeft + columns.dateWidth + ColumnGap;
    columns.feeRight = flow.right();
    int purposeRight = columns.feeRight - columns.feeWidth - ColumnGap;
    // The persons' column beside the fees, at most a fifth of the width.
    if (!application.sumsByPerson.isEmpty()) {
        columns.personWidth = qMin(persons, width / 5);
        columns.personLeft = purposeRight - columns.personWidth;
        purposeRight = columns.personLeft - ColumnGap;
    }
    columns.purposeWidth = purposeRight - columns.purposeLeft;
    return columns;
}

class StatementLayout {
public:
    StatementLayout(PageFlow& flow, const ExemptionApplication& application, StatementRows& rows,
                    const Columns& columns)
        : m_flow(flow)
        , m_application(application)
        , m_rows(rows)
        , m_columns(columns)
        , m_sumHeight(sumHeight()) {}

    void place() {
        m_flow.newPage();
        placeHead(sectionOfDated());
        qint64 carried = 0;
        for (qsizetype index = 0; index < m_rows.datedCount(); ++index) {
            const Row row = m_rows.dated(index);
            reached(index);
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
        if (m_rows.datedCount() == 0) {
            m_flow.text(m_columns.purposeLeft,
                        QStringLiteral("Für %1 sind keine Zuzahlungen eingetragen.")
                            .arg(m_application.year),
                        TableHeight);
            m_flow.y += TablePitch;
        }
        placeSum(totalLabel(), carried, true);
        placeSumsByPerson();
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

    // For the counting: the rows measured for the columns were the first half.
    void reached(qsizetype index) {
        const qsizetype count = m_rows.datedCount() + m_rows.undatedCount();
        m_flow.reached(count + index, 2 * count);
    }

    void placeHead(const Section& section) {
        placeParagraph(statementTitle(m_application.year), HeadingHeight, HeadingHeight, true);
        m_flow.y += Gap / 2;
        const Applicant& applicant = m_application.applicant;
        placeParagraph(
            QStringLiteral("Versicherte Person: %1, Versichertennummer: %2")
                .arg(ApplicationLetter::applicantName(applicant), applicant.insuranceNumber),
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
        if (m_columns.persons()) {
            m_flow.text(m_columns.personLeft, PersonHeader, TableHeight, true);
        }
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
        const QStringList persons =
            m_columns.persons() ? m_flow.wrap(row.person, m_columns.personWidth, TableHeight, false)
                                : QStringList();
        const qsizetype lines =
            qMax(qMax(dates.size(), persons.size()), qMax(purposes.size(), fees.size()));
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
            if (m_columns.persons()) {
                m_flow.text(m_columns.personLeft, persons.value(line), TableHeight);
            }
            m_flow.rightAligned(m_columns.feeRight, fees.value(line), TableHeight);
            m_flow.y += TablePitch;
        }
        m_flow.y += RowGap;
        m_firstRowOfPage = false;
    }

    // Under the total, each person's part of it, "davon Erika Müller"; continued on the next
    // page under the statement's title where the page is full.
    void placeSumsByPerson() {
        for (const PersonSum& sum : m_application.sumsByPerson) {
            const QString label =
                QStringLiteral("davon ") +
                (sum.person.isEmpty() ? QStringLiteral("ohne Angabe der Person") : sum.person);
            const QStringList lines = sumLabel(label, false);
            if (!m_flow.fits(int(lines.size()) * TablePitch)) {
                m_flow.newPage();
                placeParagraph(statementTitle(m_application.year) +
                                   QStringLiteral(" (Fortsetzung)"),
                               HeadingHeight, HeadingHeight, true);
                m_flow.y += Gap;
            }
            m_flow.rightAligned(m_columns.feeRight,
                                MoneyText::ofCents(sum.cents, m_application.separator),
                                TableHeight);
            for (const QString& line : lines) {
                m_flow.text(m_columns.purposeLeft, line, TableHeight);
                m_flow.y += TablePitch;
            }
        }
    }

    void placeUndated() {
        if (m_rows.undatedCount() == 0) {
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
        for (qsizetype index = 0; index < m_rows.undatedCount(); ++index) {
            reached(m_rows.datedCount() + index);
            placeRow(
                m_rows.undated(index),
                [&] {
                    m_flow.newPage();
                    placeHead(sectionOfUndated(true));
                },
                [] {});
        }
    }

    PageFlow& m_flow;
    const ExemptionApplication& m_application;
    StatementRows& m_rows;
    const Columns& m_columns;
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

void layOut(const ExemptionApplication& application, const QRect& content,
            const TextWidth& textWidth, PageSink& sink) {
    const QList<Block> letter = ApplicationLetter::of(application);
    StatementRows rows(application);
    std::optional<Columns> columns;
    const auto place = [&](PageFlow& flow) {
        flow.newPage();
        LetterLayout(flow, letter).place();
        if (!columns) {
            columns = columnsOf(flow, rows, application, sink);
        }
        StatementLayout(flow, application, rows, *columns).place();
        return flow.finish();
    };
    PageFlow counting(content, textWidth, sink);
    const int count = place(counting);
    PageFlow handing(content, textWidth, sink, count);
    place(handing);
}

QString statementTitle(int year) {
    return QStringLiteral("Aufstellung der Zuzahlungen %1").arg(year);
}

} // namespace ApplicationLayout
