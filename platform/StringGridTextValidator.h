#pragma once

#include <QValidator>

// What may stand in a cell: characters of code page 1252 that are not control characters, since
// the ledger file stores cells as code page 1252 lines. Text that reaches the editor other than by
// typing (pasting, dropping, input methods) is mended rather than refused: tabs and line breaks
// become blanks, everything else that cannot be stored is dropped.
class StringGridTextValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    static bool canHold(QChar character);
    static QString mended(QStringView text);

    State validate(QString& input, int& position) const override;
};
