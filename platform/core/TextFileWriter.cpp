/*
 * Gathers a file's bytes in memory, in the order of the calls, and leaves the file alone until
 * commit replaces it.
 */
#include "platform/core/TextFileWriter.h"

#include "platform/core/Cp1252.h"

TextFileWriter::TextFileWriter(QString path)
    : m_path(std::move(path)) {}

void TextFileWriter::writeLine(QStringView text) {
    writeLine(QByteArrayView(Cp1252::encode(text)));
}

void TextFileWriter::writeLine(QByteArrayView bytes) {
    m_contents.append(bytes);
    m_contents.append("\r\n");
}

// The pointer holds only until the next change to the contents, which may move them.
char* TextFileWriter::extend(qsizetype bytes) {
    const qsizetype start = m_contents.size();
    m_contents.resize(start + bytes);
    return m_contents.data() + start;
}

void TextFileWriter::truncate(qsizetype size) {
    m_contents.truncate(size);
}

void TextFileWriter::commit(FileAccess::OldFile old) {
    FileAccess::replace(m_path, m_contents, old);
}
