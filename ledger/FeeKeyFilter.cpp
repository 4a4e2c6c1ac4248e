#include "ledger/FeeKeyFilter.h"

#include "platform/forms/DigitFilter.h"

namespace {

// The separator of the other convention: "." where the user's is ",", and "," where it is ".".
bool isOtherSeparator(QChar key, QChar separator) {
    return (key == u'.' && separator == u',') || (key == u',' && separator == u'.');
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

} // namespace

namespace FeeKeyFilter {

void apply(QChar& key, const QLineEdit& editor, QChar separator) {
    if (isOtherSeparator(key, separator) && !keepsASeparator(editor)) {
        key = separator;
    }
    DigitFilter::apply(key, separator);
}

} // namespace FeeKeyFilter
