#pragma once

#include <QList>
#include <QString>

#include <optional>

// Rich text as a document holds it, free of any widget: paragraphs of runs, every run one
// character format.

struct RichTextColour {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const RichTextColour&, const RichTextColour&) = default;
};

struct RichTextCharFormat {
    // Empty where the document names no face: the view's own face applies.
    QString family;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // None is the automatic colour, the view's text colour.
    std::optional<RichTextColour> colour;

    friend bool operator==(const RichTextCharFormat&, const RichTextCharFormat&) = default;
};

struct RichTextRun {
    QString text;
    RichTextCharFormat format;

    friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

struct RichTextParagraph {
    // Line breaks inside the paragraph are U+2028.
    QList<RichTextRun> runs;
    // The format of the paragraph mark, which sets the height of an empty paragraph.
    RichTextCharFormat markFormat;
    bool keepWithNext = false;
    int spaceBeforeTwips = 0;
    int spaceAfterTwips = 0;

    QString text() const {
        QString all;
        for (const RichTextRun& run : runs) {
            all += run.text;
        }
        return all;
    }
};

struct RichText {
    QList<RichTextParagraph> paragraphs;
};
