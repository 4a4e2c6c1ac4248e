/*
 * Looks up embedded data by a linear scan of the list, so the first name that matches wins.
 */
#include "infotexts/RawResources.h"

#include "platform/core/AppError.h"

namespace RawResources {

QByteArrayView find(QStringView name) {
    for (const Resource& resource : all()) {
        if (name.compare(resource.name, Qt::CaseInsensitive) == 0) {
            return resource.bytes;
        }
    }
    throw AppError::missingResource(name.toString());
}

} // namespace RawResources
