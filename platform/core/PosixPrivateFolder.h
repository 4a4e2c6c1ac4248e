#pragma once

#include <QString>

// The folder of the user's own that holds the copies of in-place saves and the locks of files
// whose folder may not be written: what the user keeps there must be safe from every other user.
// FileAccess::inPlaceCopyFolder() is made where it is missing, each folder made the user's alone
// (0700), and taken only where it is a folder (not a link to one) of the user's own; one the user
// owns that others may enter is closed to them. In a folder that users share by design (sticky,
// as /tmp is), a folder of the user's own below it named by the user's number is taken instead,
// so that nobody else can take the place.
namespace PosixPrivateFolder {

// Whether a folder that is missing is made: for a copy or a lock to come, not for looking.
enum class Missing { Make, Leave };

// The folder, or empty with `why` set to the German reason it cannot be had, for a message that
// names inPlaceCopyFolder().
QString ofUser(QString& why, Missing missing = Missing::Make);

} // namespace PosixPrivateFolder
