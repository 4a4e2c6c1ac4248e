#include "exemption/ApplicantFile.h"

#include "platform/core/TextFileWriter.h"

#include <array>

namespace {

// The texts of the first eight lines, which every version of the file has, and of the four after
// them, in the order of the lines, to read into or to write.
template <typename Parts>
auto firstPartsOf(Parts& applicant) {
    return std::array{
        &applicant.name,  &applicant.firstName, &applicant.birthDate,       &applicant.street,
        &applicant.place, &applicant.insurer,   &applicant.insuranceNumber, &applicant.iban};
}

template <typename Parts>
auto furtherPartsOf(Parts& applicant) {
    return std::array{&applicant.insurerStreet, &applicant.insurerPlace, &applicant.phone,
                      &applicant.accountHolder};
}

// A member's texts, in the order of the lines between its relation and its chronic illness.
template <typename Member>
auto textsOf(Member& member) {
    return std::array{&member.name, &member.firstName, &member.birthDate, &member.insurer,
                      &member.insuranceNumber};
}

// The codes of a member's relation, of a chronic illness with its proof and of a flag, as their
// lines hold them: a code's place in its list is its value. No member is the applicant, whose
// place no line can take.
const QStringList RelationCodes = {QString(), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("3")};
const QStringList ChronicCodes = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                  QStringLiteral("3")};
const QStringList FlagCodes = {QStringLiteral("0"), QStringLiteral("1")};

// More than any household has: a count beyond it is no count the program wrote.
constexpr qsizetype MostMembers = 1'000'000;

// Reads the lines and remembers whether each went in as the file has it.
class ApplicantLines {
public:
    explicit ApplicantLines(TextFileReader& reader)
        : m_reader(reader) {}

    bool atEnd() const { return m_reader.atEnd(); }
    bool whole() const { return m_whole && m_reader.readWhole(); }

    // Made what a field holds: a line longer than a field is cut there, a control character
    // becomes a blank.
    QString text() {
        QString part = m_reader.readTextLine();
        m_whole = m_whole && part.size() <= ApplicantFile::MaxFieldLength;
        part.truncate(ApplicantFile::MaxFieldLength);
        for (QChar& character : part) {
            if (character.category() == QChar::Other_Control) {
                character = u' ';
                m_whole = false;
            }
        }
        return part;
    }

    // The value of the code on the line. An empty line is the first code where `emptyIsFirst`
    // says so; an unknown code leaves the value as it is.
    template <typename Value>
    void code(Value& value, const QStringList& codes, bool emptyIsFirst = true) {
        const QString line = m_reader.readTextLine();
        const qsizetype found = line.isEmpty() ? (emptyIsFirst ? 0 : -1) : codes.indexOf(line);
        if (found < 0) {
            m_whole = false;
            return;
        }
        value = Value(found);
    }

    // A count in decimal digits; 0 for an empty line, or one that is no count.
    qsizetype count() {
        const QString line = m_reader.readTextLine();
        qsizetype count = 0;
        for (const QChar digit : line) {
            if (digit < u'0' || digit > u'9' || count > MostMembers) {
                m_whole = false;
                return 0;
            }
            count = count * 10 + (digit.unicode() - u'0');
        }
        return count;
    }

private:
    TextFileReader& m_reader;
    bool m_whole = true;
};

HouseholdMember memberOf(ApplicantLines& lines) {
    HouseholdMember member;
    lines.code(member.relation, RelationCodes, false);
    for (QString* part : textsOf(member)) {
        *part = lines.text();
    }
    lines.code(member.chronic, ChronicCodes);
    int income = 0;
    lines.code(income, FlagCodes);
    member.income = income == 1;
    return member;
}

void writeMember(const HouseholdMember& member, TextFileWriter& writer) {
    writer.writeLine(RelationCodes.at(int(member.relation)));
    for (const QString* part : textsOf(member)) {
        writer.writeLine(*part);
    }
    writer.writeLine(ChronicCodes.at(int(member.chronic)));
    writer.writeLine(FlagCodes.at(member.income ? 1 : 0));
}

// A file of the first eight lines reads back as an applicant with nothing more.
bool holdsMoreThanTheFirstLines(const Applicant& applicant) {
    Applicant rest = applicant;
    for (QString* part : firstPartsOf(rest)) {
        part->clear();
    }
    return rest != Applicant();
}

} // namespace

namespace ApplicantFile {

FileRead restore(Applicant& applicant, const QString& fileName) {
    return TextFileReader::readFile(fileName, applicant, restore);
}

FileRead restore(Applicant& applicant, TextFileReader& reader) {
    ApplicantLines lines(reader);
    for (QString* part : firstPartsOf(applicant)) {
        *part = lines.text();
    }
    for (QString* part : furtherPartsOf(applicant)) {
        *part = lines.text();
    }
    applicant.chronic = HouseholdMember::Chronic::No;
    lines.code(applicant.chronic, ChronicCodes);
    applicant.benefitNoticeDate = lines.text();
    applicant.benefitOffice = lines.text();
    applicant.members.clear();
    // Members missing at the end read as none.
    for (qsizetype count = lines.count(); count > 0 && !lines.atEnd(); --count) {
        applicant.members.append(memberOf(lines));
    }
    return lines.whole() ? FileRead::Whole : FileRead::Partial;
}

void save(const Applicant& applicant, const QString& fileName, FileAccess::OldFile old) {
    TextFileWriter::saveFile(fileName, old, applicant, writeLines);
}

void writeLines(const Applicant& applicant, TextFileWriter& writer) {
    for (const QString* part : firstPartsOf(applicant)) {
        writer.writeLine(*part);
    }
    if (!holdsMoreThanTheFirstLines(applicant)) {
        return;
    }
    for (const QString* part : furtherPartsOf(applicant)) {
        writer.writeLine(*part);
    }
    writer.writeLine(ChronicCodes.at(int(applicant.chronic)));
    writer.writeLine(applicant.benefitNoticeDate);
    writer.writeLine(applicant.benefitOffice);
    writer.writeLine(QString::number(applicant.members.size()));
    for (const HouseholdMember& member : applicant.members) {
        writeMember(member, writer);
    }
}

} // namespace ApplicantFile
