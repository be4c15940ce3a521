#pragma once

#include "core/generator/CalendarColumns.h"
#include "core/generator/CalendarDocument.h"

#include <QPageLayout>

#include <functional>

class QPagedPaintDevice;

namespace tellurim {

// Prints a calendar on pages made for it (see the core's PageLayout): the day lines as a table under a header row
// that names the columns on every page, each phase as a moon of the "Moon Phases" font, and a footer with the
// year's name and "page N of M". Paints on a printer or a PDF writer.
class CalendarPrinter
{
public:
    // Tells how far the printing is (pages done of all); returns false to stop it.
    using Progress = std::function<bool(int done, int pages)>;

    CalendarPrinter(const CalendarDocument& document, const CalendarColumns& columns);

    // The page of the document's page set-up: its paper, orientation and margins.
    static QPageLayout DefaultPageLayout(const CalendarDocument& document);

    // Prints every page onto `device` as its page layout stands. Returns false when `progress` stopped it (or the
    // device could not be painted on).
    bool Print(QPagedPaintDevice& device, const Progress& progress = {}) const;

private:
    const CalendarDocument& document_;
    CalendarColumns columns_;
};

} // namespace tellurim
