#pragma once

#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"
#include "platform/core/TextFileWriter.h"

#include <QString>

#include <cstdlib>
#include <initializer_list>

// What the targets of the small state files check once arbitrary bytes have been restored: no
// text holds a byte that ends a line or the data, and what was restored saves into a file that
// restores whole to the same. A failed check aborts, which the fuzzer reports.
namespace StateFileRoundTrip {

inline void requireNoLineEnd(std::initializer_list<const QString*> texts) {
    for (const QString* text : texts) {
        if (text->contains(u'\r') || text->contains(QChar(0x1A))) {
            std::abort();
        }
    }
}

template <typename Data>
void requireSavedAsRestored(const Data& restored, FileRead (*restore)(Data&, TextFileReader&),
                            void (*writeLines)(const Data&, TextFileWriter&)) {
    TextFileWriter writer(QStringLiteral("unused"));
    writeLines(restored, writer);
    Data again;
    TextFileReader saved = TextFileReader::fromBytes(writer.contents());
    if (restore(again, saved) != FileRead::Whole || again != restored) {
        std::abort();
    }
}

} // namespace StateFileRoundTrip
