// Restores the applicant's data from arbitrary bytes, as opening the application dialog does.
// Besides crashes it checks that reading never fails on the bytes themselves, that no part holds
// a byte that ends a line or the data, and that what was restored saves into a file that restores
// whole to the same data.

#include "exemption/ApplicantFile.h"
#include "platform/core/TextFileWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool holdsLineEnd(const QString& text) {
    return text.contains(u'\r') || text.contains(QChar(0x1A));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Applicant applicant;
    TextFileReader reader = TextFileReader::fromBytes(bytes);
    ApplicantFile::restore(applicant, reader);
    for (const QString* part :
         {&applicant.name, &applicant.firstName, &applicant.birthDate, &applicant.street,
          &applicant.place, &applicant.insurer, &applicant.insuranceNumber, &applicant.iban}) {
        if (holdsLineEnd(*part)) {
            std::abort();
        }
    }
    TextFileWriter writer(QStringLiteral("unused"));
    ApplicantFile::writeLines(applicant, writer);
    Applicant again;
    TextFileReader saved = TextFileReader::fromBytes(writer.contents());
    if (ApplicantFile::restore(again, saved) != FileRead::Whole || again != applicant) {
        std::abort();
    }
    return 0;
}
