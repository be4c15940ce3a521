#pragma once

#include "core/generator/CalendarDocument.h"

class QTextDocument;

namespace tellurim {

// Puts a calendar document into a text document for the view: the same text, fonts, sizes and tab stops
// (at `dotsPerInch`, the screen's logical DPI). Built with one cursor in one edit block, undo off; a
// target with a plain-text layout is laid out lazily, only where it is shown.
void FillTextDocument(QTextDocument& target, const CalendarDocument& calendar, double dotsPerInch);

} // namespace tellurim
