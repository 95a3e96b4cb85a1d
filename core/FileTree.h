#pragma once
// Searching and copying folder trees.

#include <QString>

// True when a file of that name (letter case ignored) lies in the folder or
// any folder below it. Folders with that name do not count.
bool FindFileInTree(const QString& folder, const QString& fileName);

// Copies every file of source into target, and every subfolder by the same
// procedure into the same-named subfolder of target. The target folder is
// created when missing; existing files are overwritten (each replaced
// atomically). A failed copy does not stop the others; the result is false
// when any copy failed. A target inside the source is not copied into itself.
bool CopyFolderTree(const QString& source, const QString& target);

// The same for the files of source only; subfolders are ignored.
bool CopyFolderFiles(const QString& source, const QString& target);
