#pragma once

#include "platform/core/FileAccess.h"

#include <QByteArray>
#include <QString>

// Collects the lines of a text file in code page 1252, each ended by CR LF, and replaces the file
// with them in one safe step (see FileAccess::replace).
class TextFileWriter {
public:
    explicit TextFileWriter(QString path);

    void writeLine(QStringView text);
    void writeLine(QByteArrayView bytes);
    // Room for that many more bytes at the end, for a caller that writes its lines into it at
    // once; and the way back to a shorter content, should that caller give up.
    char* extend(qsizetype bytes);
    void truncate(qsizetype size);
    // Replaces the file with the lines written; throws AppError on failure.
    void commit(FileAccess::OldFile old = FileAccess::OldFile::Replace);

    const QByteArray& contents() const { return m_contents; }

    // A file format's save: the lines that `write` makes of `data`, committed.
    template <typename Data>
    static void saveFile(const QString& path, FileAccess::OldFile old, const Data& data,
                         void (*write)(const Data&, TextFileWriter&)) {
        TextFileWriter writer(path);
        write(data, writer);
        writer.commit(old);
    }
    // The same for a dialog that read the file: kept where the reading says, and nothing written
    // where it would only replace a file not read whole with what was read of it.
    template <typename Data>
    static void saveFile(const QString& path, FileReading& reading, const Data& data,
                         void (*write)(const Data&, TextFileWriter&)) {
        TextFileWriter writer(path);
        write(data, writer);
        if (reading.unchangedSinceRead(writer.contents())) {
            return;
        }
        writer.commit(reading.nextSave());
        reading.saved = true;
    }
    // The lines that `write` makes of `data`, as a save would write them.
    template <typename Data>
    static QByteArray linesOf(const Data& data, void (*write)(const Data&, TextFileWriter&)) {
        TextFileWriter writer({});
        write(data, writer);
        return writer.contents();
    }

private:
    QString m_path;
    QByteArray m_contents;
};
