/*
 * Turns text into what a field stored as one file line may hold. validate() runs mended() over the
 * whole input and writes the result back, answering Acceptable whatever came in; m_storage picks
 * the rules.
 */
#include "platform/forms/StorableTextValidator.h"

#include "platform/core/Cp1252.h"

#include <QLineEdit>

namespace {

bool endsALine(QChar character) {
    return character == u'\r' || character == u'\n' || character == QChar::LineSeparator ||
           character == QChar::ParagraphSeparator;
}

} // namespace

StorableTextValidator::StorableTextValidator(Storage storage, QObject* parent)
    : QValidator(parent)
    , m_storage(storage) {}

QString StorableTextValidator::mended(QStringView text) const {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        // The carriage return of a CR LF pair is skipped, so "a\r\nb" becomes "a b" with one
        // blank, not two.
        if (character == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue;
        }
        const bool control = character.category() == QChar::Other_Control;
        if (m_storage == Storage::PlainLine) {
            result += endsALine(character) || character == QChar(0x1A) ? QChar(u' ') : character;
        } else if (m_storage == Storage::PrintableLine) {
            result += endsALine(character) || control ? QChar(u' ') : character;
        } else if (endsALine(character) || character == u'\t') {
            // A tab is a control character too; the branch below would drop it.
            result += u' ';
        } else if (!control && Cp1252::canEncode(character)) {
            result += character;
        }
    }
    return result;
}

QValidator::State StorableTextValidator::validate(QString& input, int& position) const {
    const QString fixed = mended(input);
    if (fixed != input) {
        // Mending the part before the cursor by itself tells how far the cursor moves left for
        // characters dropped there.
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
