#pragma once

#include "platform/core/RichText.h"

#include <QByteArrayView>

// Reads documents in Rich Text Format: groups, the font and colour tables, paragraphs and line
// breaks, bold, italic, underline, colours, font sizes, keep-with-next, paragraph spacing,
// escapes of code page 1252 and Unicode escapes with their fallback. Everything else is
// skipped: unknown control words, ignorable destinations, pictures, binary data.
//
// Any input gives a result in time and memory linear in its size: unclosed groups end with
// the input, a closing brace without a group is ignored, numbers saturate, and groups nested
// deeper than MaxGroupDepth are dropped with their content. Reading ends where the outermost
// group closes.
namespace RtfReader {

constexpr int MaxGroupDepth = 100;
// The largest font size taken, in half points; a larger or a non-positive one is ignored.
constexpr int MaxHalfPoints = 3276;
// The program's documents are a few kilobytes; larger input is refused before it is read.
constexpr qsizetype MaxDocumentBytes = 1 << 20;

// Throws AppError::limit for input above MaxDocumentBytes.
RichText read(QByteArrayView rtf);

} // namespace RtfReader
