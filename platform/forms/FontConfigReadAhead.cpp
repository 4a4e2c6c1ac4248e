#include "platform/forms/FontConfigReadAhead.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

FontConfigReadAhead::FontConfigReadAhead() {
#ifndef Q_OS_WIN
    try {
        m_reader = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Without a thread fontconfig reads them at the first text, as it always does.
    }
#endif
}

FontConfigReadAhead::~FontConfigReadAhead() {
    wait();
}

void FontConfigReadAhead::wait() {
    if (m_reader.joinable()) {
        m_reader.join();
    }
}
