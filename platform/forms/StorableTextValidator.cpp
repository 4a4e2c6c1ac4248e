#include "platform/forms/StorableTextValidator.h"

#include "platform/core/Cp1252.h"

#include <QLineEdit>

bool StorableTextValidator::canHold(QChar character) {
    return character.category() != QChar::Other_Control && Cp1252::canEncode(character);
}

QString StorableTextValidator::mended(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue;
        }
        if (character == u'\t' || character == u'\r' || character == u'\n' ||
            character == QChar::LineSeparator || character == QChar::ParagraphSeparator) {
            result += u' ';
        } else if (canHold(character)) {
            result += character;
        }
    }
    return result;
}

QValidator::State StorableTextValidator::validate(QString& input, int& position) const {
    const QString fixed = mended(input);
    if (fixed != input) {
        position = int(mended(QStringView(input).left(position)).size());
        input = fixed;
    }
    return Acceptable;
}

void StorableTextValidator::setUnmended(QLineEdit* field, const QString& text) {
    const QValidator* validator = field->validator();
    field->setValidator(nullptr);
    field->setText(text);
    field->setValidator(validator);
}
