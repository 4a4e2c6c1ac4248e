#pragma once

#include "exemption/Applicant.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"

#include <QString>

class TextFileWriter;

// The file that keeps what the applicant entered for the health insurer, beside the ledger's:
// eight lines of text in this order, name, first name, date of birth, street, postcode and
// place, insurer, insurance number, IBAN, each exactly as its field holds it. It holds personal
// data, so it is the user's alone.
namespace ApplicantFile {

// In the current directory, as the program keeps all its files.
inline const QString FileName = QStringLiteral("antrag.obm");

// The most characters a field of the application dialog holds, as a line edit does by default.
inline constexpr qsizetype MaxFieldLength = 32767;

// Reads the lines into `applicant`. Lines missing at the end read as empty; lines after the
// eighth are ignored and leave the file not read whole. So that the dialog holds each part as it
// is read, a line longer than MaxFieldLength is cut there and a control character becomes a
// blank (an LF of a line end converted elsewhere, which moves every later line into the wrong
// part); either leaves the file not read whole too. No file of that name (a directory does not
// count): the applicant stays as it is. Throws AppError when the file cannot be read.
FileRead restore(Applicant& applicant, const QString& fileName);
// The same from an open reader; never Absent.
FileRead restore(Applicant& applicant, TextFileReader& reader);

// Replaces the file safely (see FileAccess::replace); throws AppError when it cannot.
void save(const Applicant& applicant, const QString& fileName,
          FileAccess::OldFile old = FileAccess::OldFile::Replace);
// Writes the lines of the file to a writer, without committing them.
void writeLines(const Applicant& applicant, TextFileWriter& writer);

} // namespace ApplicantFile
