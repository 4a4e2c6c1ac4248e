#include "exemption/ApplicantFile.h"

#include "platform/core/TextFileWriter.h"

#include <array>

namespace {

// The parts in the order of the file's lines, to read into or to write.
template <typename Parts>
auto partsOf(Parts& applicant) {
    return std::array{
        &applicant.name,  &applicant.firstName, &applicant.birthDate,       &applicant.street,
        &applicant.place, &applicant.insurer,   &applicant.insuranceNumber, &applicant.iban};
}

// Makes the part what a field holds; false when that changed it.
bool fitToField(QString& part) {
    bool whole = part.size() <= ApplicantFile::MaxFieldLength;
    part.truncate(ApplicantFile::MaxFieldLength);
    for (QChar& character : part) {
        if (character.category() == QChar::Other_Control) {
            character = u' ';
            whole = false;
        }
    }
    return whole;
}

} // namespace

namespace ApplicantFile {

FileRead restore(Applicant& applicant, const QString& fileName) {
    return TextFileReader::readFile(fileName, applicant, restore);
}

FileRead restore(Applicant& applicant, TextFileReader& reader) {
    bool whole = true;
    for (QString* part : partsOf(applicant)) {
        *part = reader.readTextLine();
        whole = fitToField(*part) && whole;
    }
    return whole && reader.readWhole() ? FileRead::Whole : FileRead::Partial;
}

void save(const Applicant& applicant, const QString& fileName, FileAccess::OldFile old) {
    TextFileWriter::saveFile(fileName, old, applicant, writeLines);
}

void writeLines(const Applicant& applicant, TextFileWriter& writer) {
    for (const QString* part : partsOf(applicant)) {
        writer.writeLine(*part);
    }
}

} // namespace ApplicantFile
