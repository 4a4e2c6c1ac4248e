#include "platform/desktop/PrinterFont.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextOption>

namespace {

// Enough for the texts of a few pages and thousands of repeated ones, at a few MB for each font.
constexpr qsizetype NewestTexts = 16384;

// Right-to-left script or a bidi control: QPainter::drawText orders such a text its own way.
bool hasRightToLeft(const QString& text) {
    for (const char32_t character : QStringView(text).toUcs4()) {
        switch (QChar::direction(character)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

PrinterFont::PrinterFont(const QFont& font, QPaintDevice& device)
    : m_font(font)
    , m_metrics(font, &device)
    , m_ascent(QFontMetricsF(font, &device).ascent())
    , m_layout(QString(), font, &device) {
    // As QPainter::drawText lays a text out: on one line, in the direction of the application.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(QGuiApplication::layoutDirection());
    m_layout.setTextOption(option);
}

int PrinterFont::width(const QString& text) {
    Known& entry = known(text);
    if (entry.width < 0) {
        entry.width = m_metrics.horizontalAdvance(text);
    }
    return entry.width;
}

const PrinterFont::Glyphs* PrinterFont::glyphs(const QString& text) {
    Known& entry = known(text);
    if (++entry.drawn < 2) {
        return nullptr;
    }
    if (!entry.shaped) {
        shape(text, entry);
    }
    return entry.asText ? nullptr : &entry.glyphs;
}

PrinterFont::Known& PrinterFont::known(const QString& text) {
    auto found = m_newest.find(text);
    if (found != m_newest.end()) {
        return *found;
    }
    if (m_newest.size() >= NewestTexts) {
        m_older = std::move(m_newest);
        m_newest.clear();
    }
    const auto older = m_older.constFind(text);
    return *m_newest.insert(text, older != m_older.constEnd() ? *older : Known());
}

void PrinterFont::shape(const QString& text, Known& entry) {
    entry.shaped = true;
    if (hasRightToLeft(text)) {
        entry.asText = true;
        return;
    }
    m_layout.setText(text);
    m_layout.beginLayout();
    const QTextLine line = m_layout.createLine();
    m_layout.endLayout();
    entry.asText = !line.isValid() || line.textLength() < text.size();
    if (!entry.asText) {
        entry.glyphs = {m_layout.glyphRuns(), QPointF(0, line.y() + line.ascent())};
    }
}
