#pragma once

#include "calculator/CalculatorInputs.h"
#include "platform/core/AppError.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The file that keeps the calculator's inputs between openings: six lines of text, the flags as
// "1" or "0", the texts exactly as the fields hold them.
class CalculatorStateFile {
public:
    struct Restored {
        // The inputs read so far, on top of the ones restoring started from.
        CalculatorInputs inputs;
        // Set when a flag line is no integer: restoring stopped at that line.
        std::optional<AppError> failure;
    };

    static QString name();

    // Reads the inputs line by line in the order of the file. An empty line counts as "0"; a flag
    // is set when the lowest eight bits of its value are not all zero. Lines missing at the end
    // read as empty, lines after the sixth are ignored.
    static Restored restore(const QByteArray& bytes, CalculatorInputs initial);

    // Replaces the file safely; throws AppError::inputOutput when it cannot.
    static void save(const QString& path, const CalculatorInputs& inputs);
};
