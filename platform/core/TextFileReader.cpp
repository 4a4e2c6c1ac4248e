/*
 * Holds a text file's bytes in memory and hands them out as lines or integers from one shared
 * position, so both kinds of read can be mixed. The private constructor, which the other ways in
 * lead to, cuts the data at the first 0x1A and settles whether anything was lost.
 */
#include "platform/core/TextFileReader.h"

#include "platform/core/AppError.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FileAccess.h"
#include "platform/core/IntegerConversion.h"

namespace {

constexpr char EndOfData = 0x1A;

bool isBlankOrControl(char byte) {
    // Without the cast, a signed char such as 0xE4 would be negative and pass for a blank.
    return static_cast<unsigned char>(byte) <= 0x20;
}

} // namespace

TextFileReader::TextFileReader(QByteArray bytes)
    : m_data(std::move(bytes)) {
    // Judged before the cut, which changes the size: "ab\r\n" and a 0x1A have the mark at 4 of 5
    // bytes and stay whole, while "ab\r", 0x1A, "cd" do not.
    m_whole = m_data.isEmpty() || m_data.contains('\r');
    const qsizetype end = m_data.indexOf(EndOfData);
    if (end >= 0) {
        // A 0x1A as the last byte, as old editors end a text, leaves nothing out.
        m_whole = m_whole && end == m_data.size() - 1;
        m_data.truncate(end);
    }
}

TextFileReader::TextFileReader(const QString& path)
    : TextFileReader(FileAccess::readAll(path)) {}

std::optional<TextFileReader> TextFileReader::ofFile(const QString& path) {
    const FileAccess::Kind kind = FileAccess::kindOf(path);
    // Other kinds go on to the read, so that a file that is there but unreadable throws instead of
    // passing for absent.
    if (kind == FileAccess::Kind::None || kind == FileAccess::Kind::Directory) {
        return std::nullopt;
    }
    return TextFileReader(path);
}

TextFileReader TextFileReader::fromBytes(const QByteArray& bytes) {
    return TextFileReader(bytes);
}

QString TextFileReader::readTextLine() {
    return Cp1252::decode(readLineView());
}

// With "  12 7" the first call gives 12 and stops at the blank after it, the second gives 7. The
// position is past the token even when the conversion throws.
qint32 TextFileReader::readInteger() {
    while (!atEnd() && isBlankOrControl(m_data.at(m_position))) {
        ++m_position;
    }
    const qsizetype start = m_position;
    while (!atEnd() && !isBlankOrControl(m_data.at(m_position))) {
        ++m_position;
    }
    if (start == m_position) {
        return 0;
    }
    const QString token = Cp1252::decode(QByteArrayView(m_data).sliced(start, m_position - start));
    if (const auto value = IntegerConversion::tryToInt32(token)) {
        return *value;
    }
    throw AppError::inputOutput(106);
}
