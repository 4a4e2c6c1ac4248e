#pragma once

#include <QString>

// One payment as the ledger records it, each part the free text its cell holds.
struct Receipt {
    QString date = {};
    QString purpose = {};
    QString fee = {};
    // For whom it was paid, where the ledger has a column for it.
    QString person = {};

    friend bool operator==(const Receipt&, const Receipt&) = default;
};
