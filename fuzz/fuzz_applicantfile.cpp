// Restores the applicant's data from arbitrary bytes, as opening the application dialog does.
// Besides crashes it checks that reading never fails on the bytes themselves, that no part holds
// a byte that ends a line or the data, and that what was restored saves into a file that restores
// whole to the same data.

#include "exemption/ApplicantFile.h"
#include "fuzz/StateFileRoundTrip.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Applicant applicant;
    TextFileReader reader = TextFileReader::fromBytes(bytes);
    ApplicantFile::restore(applicant, reader);
    StateFileRoundTrip::requireNoLineEnd(
        {&applicant.name, &applicant.firstName, &applicant.birthDate, &applicant.street,
         &applicant.place, &applicant.insurer, &applicant.insuranceNumber, &applicant.iban,
         &applicant.insurerStreet, &applicant.insurerPlace, &applicant.phone,
         &applicant.accountHolder, &applicant.benefitNoticeDate, &applicant.benefitOffice});
    for (const HouseholdMember& member : applicant.members) {
        StateFileRoundTrip::requireNoLineEnd({&member.name, &member.firstName, &member.birthDate,
                                              &member.insurer, &member.insuranceNumber});
    }
    StateFileRoundTrip::requireSavedAsRestored<Applicant>(applicant, ApplicantFile::restore,
                                                          ApplicantFile::writeLines);
    return 0;
}
