#pragma once

#include <QValidator>

class QLineEdit;

// What may stand in a field whose text is stored as a line of a code page 1252 file (a ledger cell,
// a calculator input): characters of the code page that are not control characters. Text that
// reaches the field other than by typing (pasting, dropping, input methods) is mended rather than
// refused: tabs and line breaks become blanks, everything else that cannot be stored is dropped.
class StorableTextValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    static bool canHold(QChar character);
    static QString mended(QStringView text);

    State validate(QString& input, int& position) const override;

    // Sets a text of the program's own (a loaded file's, for instance) as it stands: the
    // validator only mends what the user brings in.
    static void setUnmended(QLineEdit* field, const QString& text);
};
