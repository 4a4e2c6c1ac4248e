#include "ledger/FeeKeyFilter.h"

#include "platform/forms/DigitFilter.h"

namespace {

constexpr qsizetype DigitsOfAGroup = 3;

bool isSeparator(QChar key) {
    return key == u'.' || key == u',';
}

// The separator of the other convention: "." where the user's is ",", and "," where it is ".".
bool isOtherSeparator(QChar key, QChar separator) {
    return isSeparator(key) && key != separator;
}

// Whether the editor still holds a separator of either kind once a typed character has replaced
// its selection.
bool keepsASeparator(const QLineEdit& editor) {
    QString kept = editor.text();
    if (editor.hasSelectedText()) {
        kept.remove(editor.selectionStart(), editor.selectedText().size());
    }
    return kept.contains(u'.') || kept.contains(u',');
}

// Where the fee's only separator stands when the cursor follows it and three digits, so that it
// can only have been a thousands point; -1 otherwise. Typing over a selection is no such case.
qsizetype thousandsPoint(const QLineEdit& editor) {
    const QString text = editor.text();
    const qsizetype point = editor.cursorPosition() - DigitsOfAGroup - 1;
    if (editor.hasSelectedText() || point < 0 || !isSeparator(text[point])) {
        return -1;
    }
    for (qsizetype index = 0; index < text.size(); ++index) {
        const bool inGroup = index > point && index <= point + DigitsOfAGroup;
        if ((index != point && isSeparator(text[index])) || (inGroup && !text[index].isDigit())) {
            return -1;
        }
    }
    return point;
}

} // namespace

namespace FeeKeyFilter {

void apply(QChar& key, QLineEdit& editor, QChar separator) {
    if (isSeparator(key)) {
        if (const qsizetype point = thousandsPoint(editor); point >= 0) {
            const int cursor = editor.cursorPosition();
            editor.setCursorPosition(int(point) + 1);
            editor.backspace();
            editor.setCursorPosition(cursor - 1);
            key = separator;
        } else if (isOtherSeparator(key, separator) && !keepsASeparator(editor)) {
            key = separator;
        }
    }
    DigitFilter::apply(key, separator);
}

} // namespace FeeKeyFilter
