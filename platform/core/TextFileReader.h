#pragma once

#include <QByteArray>
#include <QString>

// Reads a text file line by line: a line ends at CR, an LF right after it belongs to the line end,
// an LF alone is data, the byte 0x1A ends the data, and reading past the end gives empty lines.
// The file is read whole when the reader is made and closed at once.
class TextFileReader {
public:
    // Throws AppError::inputOutput when the file cannot be read.
    explicit TextFileReader(const QString& path);
    // Reads from bytes already in memory (what the file would hold).
    static TextFileReader fromBytes(const QByteArray& bytes);

    bool atEnd() const { return m_position >= m_data.size(); }
    // The next line's bytes, without its line end.
    QByteArray readLine();
    // The same without a copy; the view lives as long as the reader.
    QByteArrayView readLineView();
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
};
