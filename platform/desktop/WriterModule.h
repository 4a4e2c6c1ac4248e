#pragma once

#include "platform/desktop/AutomationObject.h"

#include <QString>

class AutomationWatch;

// The module that drives LibreOffice Writer through UNO is loaded only when the export needs it,
// so the program runs where LibreOffice is not installed.
namespace WriterModule {

constexpr const char* FileName = "obolmeter_writer.so";
constexpr const char* EntryName = "obolmeter_createWordApplication";

} // namespace WriterModule

// The "Word.Application" object on a new connection to the office, owned by the caller; none when
// no office can be reached, and then, for an office the user named, why in `failure`. Giving the
// watch up cuts the connection. Errors cannot leave a module loaded on its own as exceptions: its
// types are not the program's.
extern "C" AutomationObject* obolmeter_createWordApplication(AutomationWatch& watch,
                                                             QString& failure) noexcept;
