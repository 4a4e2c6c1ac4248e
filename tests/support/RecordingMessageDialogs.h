#pragma once

#include "platform/core/Seam.h"
#include "platform/forms/MessageDialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

// Stands in for the message boxes while it lives: records every box and answers questions from a
// queue (Yes when the queue is empty), so no test blocks on a modal box.
class RecordingMessageDialogs : public MessageDialogs {
public:
    struct Box {
        QString caption;
        QString text;
    };

    RecordingMessageDialogs();

    void error(QWidget* parent, const QString& caption, const QString& text) override;
    void information(QWidget* parent, const QString& caption, const QString& text) override;
    Answer question(QWidget* parent, const QString& caption, const QString& text) override;

    void setNextAnswer(Answer answer) { m_answers.append(answer); }

    QList<Box> errors;
    QList<Box> informations;
    QList<Box> questions;
    // Runs on every error box, e.g. to see what holds at the moment it would show.
    std::function<void(const QString& text)> onError;
    // The texts of the error boxes, in order.
    QStringList errorTexts() const;
    QStringList informationTexts() const;

private:
    QList<Answer> m_answers;
    Seam<MessageDialogs>::Scope m_scope;
};
