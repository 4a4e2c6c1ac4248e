/*
 * Turns RTF bytes into paragraphs of formatted runs in one pass. run() looks at the next byte and
 * either opens or closes a group, reads a control or takes a stretch of plain text. Formatting
 * lives in m_state, which is saved at an opening brace and restored at the closing one, while the
 * font and colour tables belong to the document. Characters from every source end in
 * appendCharacters(), which sends them to the paragraph, a font name or the colour table. Formats
 * are resolved as text arrives, so the tables have to come before the text that uses them.
 */
#include "platform/core/RtfReader.h"

#include "platform/core/AppError.h"
#include "platform/core/Cp1252.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

enum class Destination { Text, FontTable, ColourTable };

// The defaults are also what \plain goes back to: default font, 12 points, no emphasis, colour
// entry 0.
struct CharState {
    // -1: the document's default font.
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0;
};

struct ParagraphState {
    bool keepWithNext = false;
    int spaceBefore = 0;
    int spaceAfter = 0;
};

// What a group inherits from the one around it and gets back when it closes.
struct GroupState {
    Destination destination = Destination::Text;
    CharState chars;
    ParagraphState paragraph;
    int fallbackLength = 1;
};

// The word is a view into the input and copies nothing. No word and symbol 0 mean that the input
// ended right after the backslash.
struct Control {
    // Empty for a control symbol such as \' or \{.
    std::string_view word;
    char symbol = 0;
    bool hasParameter = false;
    int parameter = 0;
};

constexpr int MaxSpacingTwips = 31680;
// One above the largest int, so that -2^31 can still be reached; readControl() cuts the positive
// side to 2^31 - 1.
constexpr qint64 Saturation = qint64(1) << 31;

// Destinations without the \* mark whose content is not text of the document.
// clang-format off
constexpr std::array<std::string_view, 36> SkippedDestinations = {
    "author", "buptim", "comment", "creatim", "doccomm", "filetbl", "fldinst", "footer",
    "footerf", "footerl", "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc", "header",
    "headerf", "headerl", "headerr", "info", "keywords", "listtable", "listoverridetable",
    "object", "operator", "pict", "printim", "private", "revtbl", "revtim", "rxe",
    "stylesheet", "subject", "tc", "title", "xe"};
// clang-format on

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The bytes run() has a case of its own for. Keep the two in step: run() calls readText() only on
// other bytes, so each call takes at least one and the loop moves on.
bool endsText(char c) {
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

class Parser {
public:
    explicit Parser(QByteArrayView input)
        : m_in(input) {}

    RichText run();

private:
    Control readControl();
    int readHexByte();
    void skipBytes(int count);
    void skipInsideSkippedGroup();
    void openGroup();
    void closeGroup();
    void skipGroup();
    void handle(const Control& control);
    void handleSymbol(char symbol);
    void handleTextWord(const Control& control);
    void handleColourWord(const Control& control);
    void readText();
    void appendUnicode(int code);
    void appendText(const QString& text);
    void appendCharacters(const QString& text);
    void appendToParagraph(const QString& text);
    void flushSurrogate();
    void endParagraph();
    void commitFont();
    RichTextCharFormat currentFormat() const;

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    bool m_ended = false;

    // The states of the groups still open, outermost first; the size is the nesting depth. m_state
    // is the innermost one in force.
    QList<GroupState> m_enclosing;
    GroupState m_state;
    // Open braces of a group being skipped, and whether its closing ends a group of m_enclosing.
    int m_skipDepth = 0;
    bool m_skipClosesGroup = false;
    // Characters still to drop after a \u: its fallback.
    int m_fallbackLeft = 0;
    // First half of a pair waiting for the second; 0 when none waits.
    char16_t m_highSurrogate = 0;

    int m_defaultFont = 0;
    // The tables stay outside GroupState, or they would be lost when the table's own group closes.
    QHash<int, QString> m_fonts;
    int m_fontNumber = 0;
    QString m_fontName;
    QList<std::optional<RichTextColour>> m_colours;
    std::optional<RichTextColour> m_colour;

    RichTextParagraph m_paragraph;
    RichText m_result;
};

RichText Parser::run() {
    while (!m_ended && m_pos < m_in.size()) {
        if (m_skipDepth > 0) {
            skipInsideSkippedGroup();
            continue;
        }
        switch (m_in[m_pos]) {
        case '{':
            ++m_pos;
            openGroup();
            break;
        case '}':
            ++m_pos;
            closeGroup();
            break;
        case '\\':
            ++m_pos;
            handle(readControl());
            break;
        case '\r':
        case '\n':
            ++m_pos;
            break;
        default:
            readText();
            break;
        }
    }
    flushSurrogate();
    // Text after the last \par still makes a paragraph; without such text no empty one is added.
    if (!m_paragraph.runs.isEmpty()) {
        endParagraph();
    }
    return std::move(m_result);
}

// A control word is up to 32 letters by the format; longer ones are read whole and match none.
Control Parser::readControl() {
    Control control;
    if (m_pos >= m_in.size()) {
        return control;
    }
    if (!isLetter(m_in[m_pos])) {
        control.symbol = m_in[m_pos++];
        return control;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_in.size() && isLetter(m_in[m_pos])) {
        ++m_pos;
    }
    control.word = std::string_view(m_in.data() + start, std::size_t(m_pos - start));
    // A minus sign belongs to the control only when a digit follows; in "\par-x" the "-x" stays
    // text.
    const bool negative = m_pos + 1 < m_in.size() && m_in[m_pos] == '-' && isDigit(m_in[m_pos + 1]);
    if (negative) {
        ++m_pos;
    }
    if (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
        qint64 value = 0;
        while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            // Capping at every digit keeps the next multiplication within 64 bits, however many
            // digits follow. 99999999999 ends as 2147483647.
            value = std::min(value * 10 + (m_in[m_pos] - '0'), Saturation);
            ++m_pos;
        }
        control.hasParameter = true;
        control.parameter = int(std::clamp(negative ? -value : value, -Saturation, Saturation - 1));
    }
    // One space ends the control and is part of it; a second one is text.
    if (m_pos < m_in.size() && m_in[m_pos] == ' ') {
        ++m_pos;
    }
    return control;
}

// Gives -1 at the first byte that is no hexadecimal digit and leaves that byte unread, so a brace
// there still counts as a brace.
int Parser::readHexByte() {
    int value = 0;
    for (int digit = 0; digit < 2; ++digit) {
        const int nibble = m_pos < m_in.size() ? hexValue(m_in[m_pos]) : -1;
        if (nibble < 0) {
            return -1;
        }
        value = value * 16 + nibble;
        ++m_pos;
    }
    return value;
}

// A negative count skips nothing, and one beyond the input stops at its end, so m_pos never passes
// the size.
void Parser::skipBytes(int count) {
    m_pos += std::min<qsizetype>(std::max(count, 0), m_in.size() - m_pos);
}

// Inside a skipped group only braces count, and escapes and binary data must not be taken
// for braces.
void Parser::skipInsideSkippedGroup() {
    const char c = m_in[m_pos++];
    if (c == '{') {
        ++m_skipDepth;
    } else if (c == '}') {
        // A group begun by skipGroup() has its state on m_enclosing and must take it off again;
        // one refused for its depth was never put there.
        if (--m_skipDepth == 0 && m_skipClosesGroup) {
            closeGroup();
        }
    } else if (c == '\\') {
        // Reading the whole control takes the brace of a \{ or \} along, so it does not change the
        // depth.
        const Control control = readControl();
        if (control.word == "bin") {
            skipBytes(control.parameter);
        }
    }
}

void Parser::openGroup() {
    // A fallback never reaches across a brace, whether the group opens or closes.
    m_fallbackLeft = 0;
    if (m_enclosing.size() >= RtfReader::MaxGroupDepth) {
        m_skipDepth = 1;
        m_skipClosesGroup = false;
        return;
    }
    m_enclosing.append(m_state);
}

void Parser::closeGroup() {
    m_fallbackLeft = 0;
    if (m_enclosing.isEmpty()) {
        return;
    }
    if (m_state.destination == Destination::FontTable && !m_fontName.isEmpty()) {
        commitFont();
    }
    m_state = m_enclosing.takeLast();
    // Once the outermost group has closed, run() stops and ignores what follows.
    m_ended = m_enclosing.isEmpty();
}

// Drops the rest of the current group. Its opening brace is already read, hence depth 1. Outside a
// group there is no closing brace to wait for, and skipping would swallow the rest of the input.
void Parser::skipGroup() {
    if (m_enclosing.isEmpty()) {
        return;
    }
    m_skipDepth = 1;
    m_skipClosesGroup = true;
}

void Parser::handle(const Control& control) {
    // Comes before the fallback check, as the raw bytes have to be jumped over there too; they
    // could hold braces and backslashes.
    if (control.word == "bin") {
        skipBytes(control.parameter);
        return;
    }
    if (m_fallbackLeft > 0) {
        // Within the fallback of a \u every control counts as one character and is dropped.
        --m_fallbackLeft;
        // The two digits belong to the dropped character and would otherwise show up as text.
        if (control.symbol == '\'') {
            readHexByte();
        }
        return;
    }
    if (control.word.empty()) {
        handleSymbol(control.symbol);
        return;
    }
    if (control.word == "u") {
        appendUnicode(control.parameter);
        m_fallbackLeft = m_state.fallbackLength;
        return;
    }
    switch (m_state.destination) {
    case Destination::Text:
        handleTextWord(control);
        break;
    case Destination::FontTable:
        // Starts a new entry; the name that follows is gathered until its semicolon.
        if (control.word == "f") {
            m_fontNumber = control.parameter;
            m_fontName.clear();
        }
        break;
    case Destination::ColourTable:
        handleColourWord(control);
        break;
    }
}

void Parser::handleSymbol(char symbol) {
    switch (symbol) {
    case '\'': {
        const int byte = readHexByte();
        if (byte >= 0) {
            const char value = char(byte);
            appendText(Cp1252::decode(QByteArrayView(&value, 1)));
        }
        break;
    }
    case '\\':
    case '{':
    case '}':
        appendText(QString(QLatin1Char(symbol)));
        break;
    // Non-breaking space, soft hyphen and non-breaking hyphen follow, each as its Unicode
    // character.
    case '~':
        appendText(QString(QChar(0x00A0)));
        break;
    case '-':
        appendText(QString(QChar(0x00AD)));
        break;
    case '_':
        appendText(QString(QChar(0x2011)));
        break;
    case '*':
        skipGroup();
        break;
    // A backslash before a line end acts as \par. Of a CR LF the control takes the CR and run()
    // passes over the LF, so it makes one paragraph, not two.
    case '\r':
    case '\n':
        if (m_state.destination == Destination::Text) {
            endParagraph();
        }
        break;
    default:
        break;
    }
}

void Parser::handleTextWord(const Control& control) {
    const std::string_view word = control.word;
    // Switches are on without a number: \b and \b1 turn bold on, \b0 turns it off.
    const bool on = !control.hasParameter || control.parameter != 0;
    CharState& chars = m_state.chars;
    ParagraphState& paragraph = m_state.paragraph;
    if (word == "par") {
        endParagraph();
    } else if (word == "line") {
        appendText(QString(QChar(QChar::LineSeparator)));
    } else if (word == "tab") {
        appendText(QStringLiteral("\t"));
    } else if (word == "pard") {
        paragraph = {};
    } else if (word == "plain") {
        chars = {};
    } else if (word == "b") {
        chars.bold = on;
    } else if (word == "i") {
        chars.italic = on;
    } else if (word == "ul") {
        chars.underline = on;
    } else if (word == "ulnone") {
        chars.underline = false;
    } else if (word == "cf") {
        // Kept unchecked; currentFormat() tests the index against the table.
        chars.colour = control.parameter;
    } else if (word == "fs") {
        // A size out of range, or \fs without a number, leaves the former size in force.
        if (control.parameter > 0 && control.parameter <= RtfReader::MaxHalfPoints) {
            chars.halfPoints = control.parameter;
        }
    } else if (word == "f") {
        chars.font = control.parameter;
    } else if (word == "deff") {
        m_defaultFont = control.parameter;
    } else if (word == "keepn") {
        paragraph.keepWithNext = on;
    } else if (word == "sb") {
        paragraph.spaceBefore = std::clamp(control.parameter, 0, MaxSpacingTwips);
    } else if (word == "sa") {
        paragraph.spaceAfter = std::clamp(control.parameter, 0, MaxSpacingTwips);
    } else if (word == "uc") {
        m_state.fallbackLength = std::max(control.parameter, 0);
    } else if (word == "fonttbl") {
        // The destination is part of the group's state, so the closing brace of the table leads
        // back to the text by itself.
        m_state.destination = Destination::FontTable;
    } else if (word == "colortbl") {
        m_state.destination = Destination::ColourTable;
    } else if (word == "emdash") {
        appendText(QString(QChar(0x2014)));
    } else if (word == "endash") {
        appendText(QString(QChar(0x2013)));
    } else if (word == "lquote") {
        appendText(QString(QChar(0x2018)));
    } else if (word == "rquote") {
        appendText(QString(QChar(0x2019)));
    } else if (word == "ldblquote") {
        appendText(QString(QChar(0x201C)));
    } else if (word == "rdblquote") {
        appendText(QString(QChar(0x201D)));
    } else if (word == "bullet") {
        appendText(QString(QChar(0x2022)));
    } else if (std::find(SkippedDestinations.begin(), SkippedDestinations.end(), word) !=
               SkippedDestinations.end()) {
        // Unknown words outside the list fall through without effect, and the text of their group
        // is kept.
        skipGroup();
    }
}

void Parser::handleColourWord(const Control& control) {
    int RichTextColour::*component = nullptr;
    if (control.word == "red") {
        component = &RichTextColour::red;
    } else if (control.word == "green") {
        component = &RichTextColour::green;
    } else if (control.word == "blue") {
        component = &RichTextColour::blue;
    } else {
        return;
    }
    // The first component makes the entry a real colour, with 0 for components not named. The
    // table ";\red255;" holds no colour at index 0, which is the automatic one, and 255, 0, 0 at
    // index 1.
    if (!m_colour) {
        m_colour = RichTextColour{};
    }
    (*m_colour).*component = std::clamp(control.parameter, 0, 255);
}

void Parser::readText() {
    const qsizetype start = m_pos;
    while (m_pos < m_in.size() && !endsText(m_in[m_pos])) {
        ++m_pos;
    }
    appendText(Cp1252::decode(m_in.sliced(start, m_pos - start)));
}

// Surrogate pairs arrive as two \u; a half without its other half becomes U+FFFD.
void Parser::appendUnicode(int code) {
    // Codes above 32767 are written as negative 16-bit numbers: -10179 becomes 55357 (0xD83D), a
    // high surrogate.
    if (code < 0) {
        code += 0x10000;
    }
    if (QChar::isHighSurrogate(char32_t(code))) {
        // A high half still waiting here has lost its partner and is replaced before the new one
        // takes its place.
        flushSurrogate();
        m_highSurrogate = char16_t(code);
        return;
    }
    if (QChar::isLowSurrogate(char32_t(code))) {
        if (!m_highSurrogate) {
            appendCharacters(QString(QChar::ReplacementCharacter));
            return;
        }
        const QChar pair[] = {QChar(m_highSurrogate), QChar(char16_t(code))};
        m_highSurrogate = 0;
        appendCharacters(QString(pair, 2));
        return;
    }
    flushSurrogate();
    const char32_t character =
        code >= 0 && code <= 0x10FFFF ? char32_t(code) : char32_t(QChar::ReplacementCharacter);
    appendCharacters(QString::fromUcs4(&character, 1));
}

void Parser::appendText(const QString& text) {
    qsizetype dropped = 0;
    if (m_fallbackLeft > 0) {
        dropped = std::min<qsizetype>(m_fallbackLeft, text.size());
        m_fallbackLeft -= int(dropped);
    }
    if (dropped == text.size()) {
        return;
    }
    flushSurrogate();
    appendCharacters(dropped ? text.sliced(dropped) : text);
}

void Parser::appendCharacters(const QString& text) {
    switch (m_state.destination) {
    case Destination::Text:
        appendToParagraph(text);
        break;
    case Destination::FontTable:
        for (const QChar character : text) {
            if (character == u';') {
                commitFont();
            } else if (character.category() != QChar::Other_Control) {
                m_fontName += character;
            }
        }
        break;
    case Destination::ColourTable:
        for (const QChar character : text) {
            if (character == u';') {
                // Only the semicolon counts here. The exchange also clears m_colour, so the next
                // entry starts without a colour.
                m_colours.append(std::exchange(m_colour, std::nullopt));
            }
        }
        break;
    }
}

// Control characters carry nothing in a document; a paragraph separator would split the
// paragraph, so it stays a line break.
void Parser::appendToParagraph(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar character : text) {
        if (character == QChar::ParagraphSeparator) {
            kept += QChar(QChar::LineSeparator);
        } else if (character == u'\t' || character.category() != QChar::Other_Control) {
            kept += character;
        }
    }
    if (kept.isEmpty()) {
        return;
    }
    RichTextCharFormat format = currentFormat();
    // Text comes in pieces; "M\'fcller" arrives as three. Joining equal formats keeps it one run.
    if (!m_paragraph.runs.isEmpty() && m_paragraph.runs.last().format == format) {
        m_paragraph.runs.last().text += kept;
    } else {
        m_paragraph.runs.append({kept, std::move(format)});
    }
}

void Parser::flushSurrogate() {
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        appendCharacters(QString(QChar::ReplacementCharacter));
    }
}

void Parser::endParagraph() {
    // Comes first so that the replacement for a lonely half lands in this paragraph and not in the
    // next.
    flushSurrogate();
    m_paragraph.markFormat = currentFormat();
    m_paragraph.keepWithNext = m_state.paragraph.keepWithNext;
    m_paragraph.spaceBeforeTwips = m_state.paragraph.spaceBefore;
    m_paragraph.spaceAfterTwips = m_state.paragraph.spaceAfter;
    m_result.paragraphs.append(std::exchange(m_paragraph, {}));
}

void Parser::commitFont() {
    m_fonts.insert(m_fontNumber, m_fontName.trimmed());
    m_fontName.clear();
}

RichTextCharFormat Parser::currentFormat() const {
    const CharState& chars = m_state.chars;
    RichTextCharFormat format;
    // A number the font table does not hold gives an empty family, and a colour index outside its
    // table stays automatic.
    format.family = m_fonts.value(chars.font < 0 ? m_defaultFont : chars.font);
    format.halfPoints = chars.halfPoints;
    format.bold = chars.bold;
    format.italic = chars.italic;
    format.underline = chars.underline;
    if (chars.colour >= 0 && chars.colour < m_colours.size()) {
        format.colour = m_colours.at(chars.colour);
    }
    return format;
}

} // namespace

namespace RtfReader {

RichText read(QByteArrayView rtf) {
    // A document of exactly the limit is still read.
    if (rtf.size() > MaxDocumentBytes) {
        throw AppError::limit(
            QStringLiteral("Das Dokument ist größer als %1 KB").arg(MaxDocumentBytes / 1024));
    }
    return Parser(rtf).run();
}

} // namespace RtfReader
