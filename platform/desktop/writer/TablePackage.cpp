#include "platform/desktop/writer/TablePackage.h"

#include <QtEndian>

#include <array>
#include <tuple>

namespace {

// The styles Writer gives a table that its API inserts, as its own XML export names them: the
// cells of the first row have a top border, those of the last column a right one.
constexpr char ContentStart[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
    R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
    R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )"
    R"(office:version="1.3"><office:automatic-styles>)"
    R"(<style:style style:name="T" style:family="table">)"
    R"(<style:table-properties table:align="margins"/></style:style>)"
    R"(<style:style style:name="T.A1" style:family="table-cell">)"
    R"(<style:table-cell-properties fo:padding="0.097cm" fo:border-left="0.5pt solid #000000" )"
    R"(fo:border-right="none" fo:border-top="0.5pt solid #000000" )"
    R"(fo:border-bottom="0.5pt solid #000000"/></style:style>)"
    R"(<style:style style:name="T.B1" style:family="table-cell">)"
    R"(<style:table-cell-properties fo:padding="0.097cm" fo:border="0.5pt solid #000000"/>)"
    R"(</style:style>)"
    R"(<style:style style:name="T.A2" style:family="table-cell">)"
    R"(<style:table-cell-properties fo:padding="0.097cm" fo:border-left="0.5pt solid #000000" )"
    R"(fo:border-right="none" fo:border-top="none" fo:border-bottom="0.5pt solid #000000"/>)"
    R"(</style:style>)"
    R"(<style:style style:name="T.B2" style:family="table-cell">)"
    R"(<style:table-cell-properties fo:padding="0.097cm" fo:border-left="0.5pt solid #000000" )"
    R"(fo:border-right="0.5pt solid #000000" fo:border-top="none" )"
    R"(fo:border-bottom="0.5pt solid #000000"/></style:style>)";
constexpr char BodyStart[] =
    R"(</office:automatic-styles><office:body><office:text><table:table table:style-name="T">)";
constexpr char ContentEnd[] =
    "</table:table></office:text></office:body></office:document-content>";

constexpr char MediaType[] = "application/vnd.oasis.opendocument.text";
constexpr char Manifest[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" )"
    R"(manifest:version="1.3">)"
    R"(<manifest:file-entry manifest:full-path="/" manifest:version="1.3" )"
    R"(manifest:media-type="application/vnd.oasis.opendocument.text"/>)"
    R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
    R"(</manifest:manifest>)";

// What stands for a character of a cell's text in XML; empty for an ordinary one, which stands for
// itself. A space that XML would fold (at the start of a paragraph or after another space, a tab
// or a line break) is written as text:s.
QByteArray markupOf(char16_t unit, bool spaceFolds, const QByteArray& paragraphStart) {
    switch (unit) {
    case u' ':
        return spaceFolds ? "<text:s/>" : QByteArray();
    case u'\t':
        return "<text:tab/>";
    case u'\n':
        return "<text:line-break/>";
    case u'\r':
        return "</text:p>" + paragraphStart;
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    default:
        return {};
    }
}

// A control character other than those three, a lone surrogate and the two non-characters.
bool carried(QStringView text, qsizetype at) {
    const QChar unit = text[at];
    if (unit.isHighSurrogate()) {
        return at + 1 < text.size() && text[at + 1].isLowSurrogate();
    }
    if (unit.isLowSurrogate()) {
        return at > 0 && text[at - 1].isHighSurrogate();
    }
    return unit.unicode() >= 0x20 ? unit.unicode() < 0xFFFE
                                  : unit == u'\t' || unit == u'\n' || unit == u'\r';
}

// A cell's text as paragraphs of the style that paragraphStart opens, ordinary characters copied
// a run at a time.
bool appendText(QByteArray& xml, QStringView text, const QByteArray& paragraphStart) {
    xml += paragraphStart;
    qsizetype run = 0;
    bool spaceFolds = true;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!carried(text, at)) {
            return false;
        }
        const char16_t unit = text[at].unicode();
        const QByteArray markup = markupOf(unit, spaceFolds, paragraphStart);
        if (!markup.isEmpty()) {
            xml += text.mid(run, at - run).toUtf8() + markup;
            run = at + 1;
        }
        spaceFolds = unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
    }
    xml += text.mid(run).toUtf8() + "</text:p>";
    return true;
}

// Writer parts a table's width into 65,535 and gives each of its columns an equal share, the
// remainder kept back; a table it reads has its shares add up to the whole. Where the shares
// cannot be equal, the first columns are one part wider, so that the columns part where those of
// a table of the API do.
QByteArray columnsOf(qint32 columns, QByteArray& styles) {
    constexpr qint32 Parts = 65535;
    const qint32 wider = Parts % columns;
    QByteArray elements;
    for (const auto& [name, width, count] :
         {std::tuple{"W", Parts / columns + 1, wider}, {"N", Parts / columns, columns - wider}}) {
        if (count == 0) {
            continue;
        }
        styles += QByteArray(R"(<style:style style:name="T.)") + name +
                  R"(" style:family="table-column"><style:table-column-properties )"
                  R"(style:rel-column-width=")" +
                  QByteArray::number(width) + R"(*"/></style:style>)";
        elements += QByteArray(R"(<table:table-column table:style-name="T.)") + name +
                    R"(" table:number-columns-repeated=")" + QByteArray::number(count) + "\"/>";
    }
    return elements;
}

std::optional<QByteArray> contentOf(const std::vector<QString>& texts, qint32 rows,
                                    qint32 columns) {
    QByteArray columnStyles;
    const QByteArray columnElements = columnsOf(columns, columnStyles);
    QByteArray xml = ContentStart + columnStyles + BodyStart + columnElements;
    for (qint32 row = 0; row < rows; ++row) {
        const char line = row == 0 ? '1' : '2';
        const QByteArray paragraphStart = row == 0 ? R"(<text:p text:style-name="Table Heading">)"
                                                   : R"(<text:p text:style-name="Table Contents">)";
        xml += "<table:table-row>";
        for (qint32 column = 0; column < columns; ++column) {
            const char cellStyle = column + 1 == columns ? 'B' : 'A';
            xml += QByteArray(R"(<table:table-cell table:style-name="T.)") + cellStyle + line +
                   R"(" office:value-type="string">)";
            const QString& text = texts[std::size_t(row) * std::size_t(columns) + column];
            if (!appendText(xml, text, paragraphStart)) {
                return std::nullopt;
            }
            xml += "</table:table-cell>";
        }
        xml += "</table:table-row>";
    }
    xml += ContentEnd;
    return xml;
}

quint32 crc32Of(const QByteArray& data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> made{};
        for (quint32 at = 0; at < made.size(); ++at) {
            quint32 value = at;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            }
            made[at] = value;
        }
        return made;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// A zip archive, as ODF packages are: the media type first and stored as it is, the rest
// deflated.
class ZipArchive {
public:
    void add(const QByteArray& name, const QByteArray& data, bool deflate) {
        Entry entry{name, crc32Of(data),           quint32(data.size()),
                    0,    quint32(m_bytes.size()), quint16(deflate ? 8 : 0)};
        // Raw deflate: what qCompress gives less its length in front, zlib's header and its
        // checksum behind.
        const QByteArray stored = deflate ? qCompress(data, 1).mid(6).chopped(4) : data;
        entry.storedSize = quint32(stored.size());
        header(entry, false);
        m_bytes += stored;
        m_entries.push_back(entry);
    }

    QByteArray finished() && {
        const quint32 directoryAt = quint32(m_bytes.size());
        for (const Entry& entry : m_entries) {
            header(entry, true);
        }
        const quint32 directorySize = quint32(m_bytes.size()) - directoryAt;
        put32(0x06054b50);
        put16(0);
        put16(0);
        put16(quint16(m_entries.size()));
        put16(quint16(m_entries.size()));
        put32(directorySize);
        put32(directoryAt);
        put16(0);
        return std::move(m_bytes);
    }

private:
    struct Entry {
        QByteArray name;
        quint32 crc;
        quint32 size;
        quint32 storedSize;
        quint32 offset;
        quint16 method;
    };

    void put16(quint16 value) { put(value); }
    void put32(quint32 value) { put(value); }
    template <typename Number>
    void put(Number value) {
        std::array<char, sizeof(Number)> bytes{};
        qToLittleEndian(value, bytes.data());
        m_bytes.append(bytes.data(), qsizetype(bytes.size()));
    }

    // The local header before the data, or its copy in the central directory.
    void header(const Entry& entry, bool central) {
        constexpr quint16 Version = 20;
        // 1 January 1980, the earliest date a zip archive can name.
        constexpr quint16 Date = (1 << 5) | 1;
        put32(central ? 0x02014b50 : 0x04034b50);
        if (central) {
            put16(Version);
        }
        put16(Version);
        put16(0);
        put16(entry.method);
        put16(0);
        put16(Date);
        put32(entry.crc);
        put32(entry.storedSize);
        put32(entry.size);
        put16(quint16(entry.name.size()));
        put16(0);
        if (central) {
            put16(0);
            put16(0);
            put16(0);
            put32(0);
            put32(entry.offset);
        }
        m_bytes += entry.name;
    }

    QByteArray m_bytes;
    std::vector<Entry> m_entries;
};

} // namespace

namespace TablePackage {

std::optional<QByteArray> of(const std::vector<QString>& texts, qint32 rows, qint32 columns) {
    std::optional<QByteArray> content = contentOf(texts, rows, columns);
    if (!content) {
        return std::nullopt;
    }
    ZipArchive archive;
    archive.add("mimetype", MediaType, false);
    archive.add("content.xml", *content, true);
    archive.add("META-INF/manifest.xml", Manifest, true);
    return std::move(archive).finished();
}

} // namespace TablePackage
