#pragma once

// What Qt itself would print on the terminal, for German users. Qt's diagnostics, English and
// meant for developers, stay quiet unless QT_LOGGING_RULES asks for them; the program's own
// messages are German and always shown. A start that reaches no display says so in one German
// line and ends the program with 1, where Qt would abort it.
namespace ToolkitMessages {

// Before the application object is made.
void install();
// Once the application object stands: a fatal message from now on is a fault of the program.
void started();

} // namespace ToolkitMessages
