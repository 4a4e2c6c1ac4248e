#pragma once

#include "exemption/ExemptionApplication.h"

#include <QList>
#include <QString>

// The words of the letter to the health insurer, in the order they stand on the page, each
// block with what its layout needs to know.
namespace ApplicationLetter {

struct Block {
    enum class Kind {
        // A paragraph, wrapped to the width.
        Text,
        // An entry of a list, after a dash, wrapped with a hanging indent.
        Item,
        // A label on the left and its amount on the right.
        Amount,
        // Lines to write on, with their captions in `text` and `amount` beneath; without a
        // text, the line on the right alone.
        Signature,
        // The sender in one small line, above the recipient in a window envelope's window.
        ReturnAddress,
        // The recipient's lines, one per line of the text, in the window.
        Recipient,
    };

    Kind kind = Kind::Text;
    QString text = {};
    QString amount = {};
    bool bold = false;
    // A Text aligned on the right.
    bool right = false;
    // Room above the block: none, a gap (1) or a wide gap (2).
    int gapBefore = 0;

    friend bool operator==(const Block&, const Block&) = default;
};

QList<Block> of(const ExemptionApplication& application);

// "Erika Müller", as the letter and the statement name the applicant.
QString applicantName(const Applicant& applicant);

// "Antrag auf Befreiung von Zuzahlungen", or "Antrag auf Erstattung von Zuzahlungen" where the
// request is the refund alone.
QString title(const ExemptionRequest& request);
// The title "für das Jahr JJJJ (§ 62 SGB V)".
QString subject(const ExemptionRequest& request);

} // namespace ApplicationLetter
