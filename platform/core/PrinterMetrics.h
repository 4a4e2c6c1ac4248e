#pragma once

// What a printer tells about its sheet, in its own pixels: the resolution, the whole sheet,
// and the printable area with its offset from the sheet's top-left corner. Printer
// coordinates start at the printable area's top-left corner.
struct PrinterMetrics {
    int dpiX = 0;
    int dpiY = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int printableWidth = 0;
    int printableHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
};
