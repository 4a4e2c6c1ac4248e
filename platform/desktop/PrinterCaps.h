#pragma once

#include "platform/core/PrinterMetrics.h"

class QPrinter;

// The metrics of a Qt printer in its device pixels.
namespace PrinterCaps {

PrinterMetrics of(const QPrinter& printer);

} // namespace PrinterCaps
