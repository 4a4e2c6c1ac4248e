#pragma once

#include <QString>

#include <exception>

// The one failure type of the program: an exception carrying the German message the user sees.
class AppError : public std::exception {
public:
    enum class Kind {
        Conversion,
        InputOutput,
        Limit,
        Refused,
        MissingResource,
        Printer,
        Automation,
        Cancelled
    };

    static AppError conversion(const QString& message);
    // An input/output error by its code: 2, 3, 4, 5, 100, 101, 106 have texts of their own.
    static AppError inputOutput(int code);
    // Input larger than the program takes, refused before it is held in memory.
    static AppError limit(const QString& message);
    // A file the program does not read or write as it stands (a pipe, a device, a ledger open in
    // another window), refused untouched.
    static AppError refused(const QString& message);
    // A resource of the program's own that it cannot find: "Ressource %s nicht gefunden".
    static AppError missingResource(const QString& name);
    // A printer that cannot do what it was asked.
    static AppError printer(const QString& message);
    // A failed call on an automation object: the server's own description when it gives one,
    // else the system's text for the code, else the code itself.
    static AppError automation(quint32 code, const QString& description = {},
                               const QString& systemText = {});
    // A member name the automation object does not know.
    static AppError unknownMember(const QString& name);
    // No printer installed and none chosen.
    static AppError noDefaultPrinter();
    // A printer whose settings cannot be had or that refuses the job.
    static AppError printerUnavailable();
    // Work that the user stopped, with what was done: no failure, and told as a notice.
    static AppError cancelled(const QString& message);

    // The same error about a file, whose full path the error dialog shows below the message.
    AppError aboutFile(const QString& path) const;

    Kind kind() const noexcept { return m_kind; }
    const QString& message() const noexcept { return m_message; }
    // The input/output code; 0 for the other kinds.
    int ioCode() const noexcept { return m_ioCode; }
    // Empty unless the error is about a file.
    const QString& path() const noexcept { return m_path; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    static QString inputOutputMessage(int code);
    // A text as a message quotes it: a long one cut to its first characters and "…", so that the
    // box that shows the message stays quick to lay out and fits the screen.
    static QString quoted(const QString& text);
    static constexpr qsizetype MaxQuotedLength = 100;

private:
    AppError(Kind kind, const QString& message, int ioCode = 0);

    Kind m_kind;
    QString m_message;
    int m_ioCode;
    QString m_path;
    QByteArray m_utf8;
};
