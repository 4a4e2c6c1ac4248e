/*
 * Each override appends caption and text to the list of its kind and returns at once, ignoring the
 * parent; the text getters read those lists anew on each call, so clearing a list empties their
 * result too.
 */
#include "tests/support/RecordingMessageDialogs.h"

RecordingMessageDialogs::RecordingMessageDialogs()
    : m_scope(*this) {}

void RecordingMessageDialogs::error(QWidget*, const QString& caption, const QString& text) {
    // Recorded before the callback runs, so onError already finds this box in errors.
    errors.append({caption, text});
    if (onError) {
        onError(text);
    }
}

void RecordingMessageDialogs::information(QWidget*, const QString& caption, const QString& text) {
    informations.append({caption, text});
}

MessageDialogs::Answer RecordingMessageDialogs::question(QWidget*, const QString& caption,
                                                         const QString& text) {
    questions.append({caption, text});
    // A queued answer serves one question: with one queued, the second question gets Yes.
    return m_answers.isEmpty() ? Answer::Yes : m_answers.takeFirst();
}

namespace {

QStringList textsOf(const QList<RecordingMessageDialogs::Box>& boxes) {
    QStringList texts;
    for (const RecordingMessageDialogs::Box& box : boxes) {
        texts.append(box.text);
    }
    return texts;
}

} // namespace

QStringList RecordingMessageDialogs::errorTexts() const {
    return textsOf(errors);
}

QStringList RecordingMessageDialogs::informationTexts() const {
    return textsOf(informations);
}
