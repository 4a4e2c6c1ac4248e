#pragma once

#include "exemption/Applicant.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"

#include <QString>

class TextFileWriter;

// The file that keeps what the applicant entered for the health insurer, beside the ledger's,
// each text exactly as its field holds it. It holds personal data, so it is the user's alone.
// Lines of text in this order:
//  1-8   name, first name, date of birth, street, postcode and place, insurer, insurance number,
//        IBAN (a file of the first version has these alone);
//  9-12  the insurer's street or post box, the insurer's postcode and place, telephone, account
//        holder;
//  13    the applicant's chronic illness: 0 none, or its proof, 1 the doctor's certificate
//        (Muster 55) alone, 2 with a care grade's notice, 3 with a disability's notice;
//  14-15 the date and the office of the notice of Bürgergeld, Grundsicherung or Sozialhilfe;
//  16    the number of members of the household that follow;
//  then for each member eight lines: the relation (1 spouse, 2 registered partner, 3 child),
//        name, first name, date of birth, insurer, insurance number, chronic illness as line 13,
//        own income (1, else 0).
// An applicant with nothing beyond the first eight parts is saved as those eight lines, as the
// first version saved every applicant.
namespace ApplicantFile {

// In the current directory, as the program keeps all its files.
inline const QString FileName = QStringLiteral("antrag.obm");

// The most characters a field of the application dialog holds, as a line edit does by default.
inline constexpr qsizetype MaxFieldLength = 32767;

// Reads the lines into `applicant`. Lines missing at the end read as empty, and members missing
// at the end as none; lines after the last member are ignored and leave the file not read whole,
// as does a code or a count that is none of the above. So that the dialog holds each part as it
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
