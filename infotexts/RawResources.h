#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>

// The raw data the program carries inside itself, each piece found by its name. The build
// embeds the files of infotexts/ (see EmbedResources.cmake).
namespace RawResources {

struct Resource {
    QLatin1StringView name;
    QByteArrayView bytes;
};

QList<Resource> all();

// The bytes of the resource of that name, matched without regard to case. Throws
// AppError::missingResource where there is none.
QByteArrayView find(QStringView name);

} // namespace RawResources
