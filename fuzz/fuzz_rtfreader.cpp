// Feeds arbitrary bytes to the RTF reader. Besides crashes, hangs and runaway memory it checks
// that the result stays within what the input can hold: no more characters than bytes, no more
// paragraphs than paragraph marks could make, runs that are never empty, never control
// characters but tabs, and neighbours that differ in format.

#include "platform/core/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool wellFormed(const RichTextRun& run, const RichTextRun* previous) {
    if (run.text.isEmpty() || (previous && previous->format == run.format)) {
        return false;
    }
    if (run.format.halfPoints < 1 || run.format.halfPoints > RtfReader::MaxHalfPoints) {
        return false;
    }
    for (const QChar character : run.text) {
        if (character != u'\t' && character.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RichText text = RtfReader::read(bytes);
    // The shortest paragraph mark is a backslash and a line end.
    if (text.paragraphs.size() > bytes.size() / 2 + 1) {
        std::abort();
    }
    qsizetype characters = 0;
    for (const RichTextParagraph& paragraph : text.paragraphs) {
        const RichTextRun* previous = nullptr;
        for (const RichTextRun& run : paragraph.runs) {
            if (!wellFormed(run, previous)) {
                std::abort();
            }
            characters += run.text.size();
            previous = &run;
        }
    }
    if (characters > bytes.size()) {
        std::abort();
    }
    return 0;
}
