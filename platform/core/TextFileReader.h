#pragma once

#include "platform/core/FileAccess.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <optional>

// Reads a text file line by line: a line ends at CR, an LF right after it belongs to the line end,
// an LF alone is data, the byte 0x1A ends the data, and reading past the end gives empty lines.
// The file is read whole when the reader is made and closed at once.
class TextFileReader {
public:
    // Throws AppError::inputOutput when the file cannot be read (see FileAccess::readAll).
    explicit TextFileReader(const QString& path);
    // The reader of the file, or none when there is no file of that name (a directory does not
    // count). Throws like the constructor.
    static std::optional<TextFileReader> ofFile(const QString& path);
    // Reads from bytes already in memory (what the file would hold).
    static TextFileReader fromBytes(const QByteArray& bytes);
    // A file format's load: the file read into `data` by `read`, which tells how much of it went
    // in; Absent, without `read`, when there is no file of that name. Throws like the constructor
    // and `read`.
    template <typename Data>
    static FileRead readFile(const QString& path, Data& data,
                             FileRead (*read)(Data&, TextFileReader&)) {
        std::optional<TextFileReader> reader = ofFile(path);
        return reader ? read(data, *reader) : FileRead::Absent;
    }

    bool atEnd() const { return m_position >= m_data.size(); }
    // The bytes of the data not read yet.
    qsizetype bytesLeft() const { return qMax<qsizetype>(0, m_data.size() - m_position); }
    // Whether the lines read so far are all the file holds: they reach the end of the data,
    // nothing follows a 0x1A, and the file has a CR at all (without one, its line ends were
    // converted elsewhere and its lines read as one).
    bool readWhole() const { return atEnd() && m_whole; }
    // Whether every line read so far ended with a line end rather than with the data, as a file
    // that was cut off in the middle of a line does not.
    bool linesEnded() const { return m_linesEnded; }
    // The next line's bytes, without its line end, without a copy; the view lives as long as the
    // reader. Inline, as a reader of many short lines calls it once a line.
    QByteArrayView readLineView() {
        if (atEnd()) {
            return {};
        }
        const char* begin = m_data.constData() + m_position;
        const auto* cr = static_cast<const char*>(
            std::memchr(begin, '\r', std::size_t(m_data.size() - m_position)));
        m_linesEnded = m_linesEnded && cr;
        const qsizetype length = cr ? cr - begin : m_data.size() - m_position;
        m_position += length + 1;
        if (m_position < m_data.size() && m_data.at(m_position) == '\n') {
            ++m_position;
        }
        return QByteArrayView(begin, length);
    }
    // The next line, decoded from code page 1252.
    QString readTextLine();
    // An integer as a text file's numeric read takes it: line ends, blanks and control characters
    // are skipped, the run of characters up to the next blank or control character is converted.
    // Gives 0 when the data ends first; throws AppError::inputOutput(106) for a text that is not
    // an integer. The rest of the line stays unread.
    qint32 readInteger();

private:
    explicit TextFileReader(QByteArray bytes);

    QByteArray m_data;
    qsizetype m_position = 0;
    bool m_whole = true;
    bool m_linesEnded = true;
};
