/*
 * Builds errors through factories that fix the kind and settle the message text at once, so the
 * place that catches one needs no further lookup. Input/output errors also keep their number, and
 * aboutFile can attach a path afterwards.
 */
#include "platform/core/AppError.h"

// The UTF-8 form is made once here and kept as a member, so it lives as long as the error.
AppError::AppError(Kind kind, const QString& message, int ioCode)
    : m_kind(kind)
    , m_message(message)
    , m_ioCode(ioCode)
    , m_utf8(message.toUtf8()) {}

AppError AppError::conversion(const QString& message) {
    return AppError(Kind::Conversion, message);
}

AppError AppError::inputOutput(int code) {
    return AppError(Kind::InputOutput, inputOutputMessage(code), code);
}

AppError AppError::limit(const QString& message) {
    return AppError(Kind::Limit, message);
}

AppError AppError::refused(const QString& message) {
    return AppError(Kind::Refused, message);
}

AppError AppError::missingResource(const QString& name) {
    return AppError(Kind::MissingResource, QStringLiteral("Ressource %1 nicht gefunden").arg(name));
}

AppError AppError::printer(const QString& message) {
    return AppError(Kind::Printer, message);
}

// The description wins over the system's text, and the code shows only when both are empty, as
// eight hexadecimal digits: 255 reads "OLE-Fehler 000000ff".
AppError AppError::automation(quint32 code, const QString& description, const QString& systemText) {
    if (!description.isEmpty()) {
        return AppError(Kind::Automation, description);
    }
    if (!systemText.isEmpty()) {
        return AppError(Kind::Automation, systemText);
    }
    return AppError(Kind::Automation,
                    QStringLiteral("OLE-Fehler %1").arg(code, 8, 16, QLatin1Char('0')));
}

AppError AppError::unknownMember(const QString& name) {
    return AppError(Kind::Automation,
                    QStringLiteral("Die Methode '%1' wird vom Automatisierungsobjekt nicht "
                                   "unterstützt")
                        .arg(name));
}

AppError AppError::noDefaultPrinter() {
    return printer(QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt"));
}

AppError AppError::printerUnavailable() {
    return printer(QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar"));
}

AppError AppError::cancelled(const QString& message) {
    return AppError(Kind::Cancelled, message);
}

// Works on a copy, so the error it is called on keeps its own path. The message does not change,
// and a path set earlier is replaced in the copy.
AppError AppError::aboutFile(const QString& path) const {
    AppError error = *this;
    error.m_path = path;
    return error;
}

QString AppError::inputOutputMessage(int code) {
    switch (code) {
    case 2:
        return QStringLiteral("Datei nicht gefunden");
    case 3:
        return QStringLiteral("Ungültiger Dateiname");
    case 4:
        return QStringLiteral("Zu viele geöffnete Dateien");
    case 5:
        return QStringLiteral("Dateizugriff verweigert");
    case 100:
        return QStringLiteral("Versuch hinter dem Dateiende zu lesen");
    case 101:
        return QStringLiteral("Zu wenig Speicherplatz");
    case 106:
        return QStringLiteral("Ungültige numerische Eingabe");
    // A code without a text of its own still yields a message that names it: 32 gives "E/A-Fehler
    // 32".
    default:
        return QStringLiteral("E/A-Fehler %1").arg(code);
    }
}

// Text of exactly MaxQuotedLength characters comes back whole; a longer one is cut there and ends
// one character beyond that length, because of the ellipsis.
QString AppError::quoted(const QString& text) {
    if (text.size() <= MaxQuotedLength) {
        return text;
    }
    return text.left(MaxQuotedLength) + u'…';
}
