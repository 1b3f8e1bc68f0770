// Splitting a path into its folder (with the final separator) and its file name.
#pragma once

#include <QString>

namespace platform {

// Windows splits at the last backslash, slash or drive colon; elsewhere at the last '/'
// only, because a Linux file name may hold backslashes and colons.
QString fileNameOf(const QString& path);
QString folderOf(const QString& path);

}  // namespace platform
