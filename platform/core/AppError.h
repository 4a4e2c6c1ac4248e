#pragma once

#include <QString>

#include <exception>

// The one failure type of the program: an exception carrying the German message the user sees.
class AppError : public std::exception {
public:
    enum class Kind { Conversion, InputOutput, MissingResource, Automation, Printer, Limit };

    static AppError conversion(const QString& message);
    // An input/output error by its code: 2, 3, 4, 5, 100, 101, 106 have texts of their own.
    static AppError inputOutput(int code);
    static AppError missingResource(const QString& name);
    // A failed call on an automation object: the server's own description when it gives one,
    // else the system's text for the code, else the code itself.
    static AppError automation(quint32 code, const QString& description = {},
                               const QString& systemText = {});
    // A member name the automation object does not know.
    static AppError unknownMember(const QString& name);
    static AppError printer(const QString& message);
    // Input larger than the program takes, refused before it is held in memory.
    static AppError limit(const QString& message);

    Kind kind() const noexcept { return m_kind; }
    const QString& message() const noexcept { return m_message; }
    // The input/output code; 0 for the other kinds.
    int ioCode() const noexcept { return m_ioCode; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    static QString inputOutputMessage(int code);

private:
    AppError(Kind kind, const QString& message, int ioCode = 0);

    Kind m_kind;
    QString m_message;
    int m_ioCode;
    QByteArray m_utf8;
};
