#pragma once

#include <QValidator>

class QLineEdit;

// What may stand in a field whose text is stored as one line of a code page 1252 file. Text that
// reaches the field other than by typing (pasting, dropping) is mended rather than refused:
// - a line of a plain text file (a calculator input) must not hold what ends its line or the
//   data: line breaks and the byte 0x1A become blanks, everything else stays;
// - a line of a plain text file whose reader takes a control character for the mark of a file
//   edited elsewhere (a part of the applicant): line breaks and the other control characters
//   become blanks;
// - a line of a file that holds each line scrambled byte by byte, where a control character could
//   scramble into what ends the line or the data, holds only characters of the code page that are
//   not control characters: tabs and line breaks become blanks, the rest that it cannot hold is
//   dropped.
class StorableTextValidator : public QValidator {
    Q_OBJECT

public:
    enum class Storage { PlainLine, PrintableLine, ScrambledLine };

    StorableTextValidator(Storage storage, QObject* parent);

    QString mended(QStringView text) const;
    State validate(QString& input, int& position) const override;

    // Sets a text of the program's own (a loaded file's, for instance) as it stands: the
    // validator only mends what the user brings in.
    static void setUnmended(QLineEdit* field, const QString& text);

private:
    Storage m_storage;
};
