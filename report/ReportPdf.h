#pragma once
// The commissioning report as a PDF: A4 pages with vector text and drawing and embedded fonts.
// Each page's header names the program (the main window's title), the configuration, the date
// and time, the configurator's version and the page number of the pages in all. The sections,
// in this order: LoRaWAN, EtherNet/IP, the enabled rules of both tables, the exchange map, the
// airtime estimate, the images and the check results; a configuration that fails a check is
// marked as such on the first page. Every text comes from the text table.
#include "report/ReportData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace cfr::report {

struct RenderOptions {
    bool withKeys = false; // the keys in full; masked otherwise (see maskKey)
    QDateTime created;     // shown in each page's header
    QString version;       // the configurator's version, shown in each page's header
};

struct Rendered {
    QByteArray pdf; // empty when the report could not be rendered
    int pages = 0;
    QString error;
    bool ok() const { return !pdf.isEmpty(); }
};

// Renders the report. Needs a QGuiApplication (the fonts come from the platform); without
// one, nothing is rendered and error says so.
Rendered renderReport(const ReportData& d, const RenderOptions& o);

} // namespace cfr::report
