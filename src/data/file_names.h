#pragma once

#include <QString>

// The pieces of a file name or path that uploads, media and attachments read.
namespace FileNames {

// The text after the last "/" of a path or URL: the whole text without one.
[[nodiscard]] inline QString lastSegment(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The extension of a name in lower case: the text after its last dot, or the whole name
// without one.
[[nodiscard]] inline QString extensionOf(const QString &name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toLower();
}

} // namespace FileNames
