#pragma once
// The one check for every path built from an identifier, a tank name or an archive entry.
#include <QString>

// True for a plain file or folder name: not empty, no "/" or "\", no NUL, not "." or "..".
bool IsPlainName(const QString& name);

// folder + "/" + name when name is a plain name and the result stays inside folder once
// symbolic links are resolved; otherwise the empty text.
QString SafeChildPath(const QString& folder, const QString& name);

// The same for a relative path of plain names joined by "/" (an archive entry, say).
QString SafeRelativePath(const QString& folder, const QString& relativePath);
