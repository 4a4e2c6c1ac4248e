#pragma once

#include <QString>

#include <array>

// The web and mail addresses the program links to, and the adverts of the start dialog, in one
// place.
namespace Addresses {

struct Advert {
    const char16_t* text; // one line of under 50 characters
    const char16_t* url;  // absolute, with its scheme
};

inline constexpr std::array<Advert, 3> Adverts = {{
    {u"Groschenwaage – das Haushaltsbuch für Familien", u"https://www.groschenwaage.example/"},
    {u"Kilometerkladde – Fahrtenbuch fürs Finanzamt", u"https://www.kilometerkladde.example/"},
    {u"Vereinskassler – Kassenbuch für kleine Vereine", u"https://www.vereinskassler.example/"},
}};

// Appended to an advert's address when its link is opened, so the site sees where the visit
// came from.
inline constexpr char16_t AdvertReferrer[] = u"?obm";

inline constexpr char16_t RightsNotice[] = u"© 2004 Obolmeter-Projekt";
inline constexpr char16_t MakerMail[] = u"mailto:obolmeter@obolmeter.example";
inline constexpr char16_t MakerWebsite[] = u"https://www.obolmeter.example/";
inline constexpr char16_t HealthReformInformation[] = u"https://www.bmg.bund.de/";

// "https://www.example/" shows as "www.example/".
inline QString withoutScheme(const QString& address) {
    const qsizetype separator = address.indexOf(QStringLiteral("://"));
    return separator < 0 ? address : address.mid(separator + 3);
}

} // namespace Addresses
