/*
 * Appends each box to its list and returns at once.
 */
#include "tests/support/RecordingMessageDialogs.h"

RecordingMessageDialogs::RecordingMessageDialogs()
    : m_scope(*this) {}

void RecordingMessageDialogs::error(QWidget*, const QString& caption, const QString& text) {
    // Recorded before the callback runs, so the callback finds its own box as the last entry.
    errors.append({caption, text});
    if (onError) {
        onError(text);
    }
}

MessageDialogs::Answer RecordingMessageDialogs::question(QWidget*, const QString& caption,
                                                         const QString& text) {
    questions.append({caption, text});
    // Answers are used up in the order they were set, one for each question.
    return m_answers.isEmpty() ? Answer::Yes : m_answers.takeFirst();
}

QStringList RecordingMessageDialogs::errorTexts() const {
    QStringList texts;
    for (const Box& box : errors) {
        texts.append(box.text);
    }
    return texts;
}
