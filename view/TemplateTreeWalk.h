#pragma once
// The one walk over an account set's 支票 folder. The template tree, the
// template picker and the other bill choosers all show what this gives, so
// they always agree on which files are templates and in which order they stand.

#include <QString>

#include <vector>

struct TemplateEntry {
    QString path;   // full path with "/" separators
    QString text;   // what the item shows (TemplateItemText of the path)
    bool folder = false;
    std::vector<TemplateEntry> children;  // folders only; sorted by text
};

// The account set's template folder: <account set>/支票.
inline const QString kTemplateFolderName = QStringLiteral("支票");

// The item text of a path: the name after the last "/" or "\", cut before its
// first "." (a.b.che shows as "a", a folder 2006.1 as "2006").
QString TemplateItemText(const QString& path);

// True for a file name that marks a template: ".che" anywhere in it, in any letter case.
bool IsTemplateFileName(const QString& fileName);

// Orders two item texts as the tree sorts its items: by the Chinese collation
// (pinyin), letters without regard to case; equal texts keep their order.
bool TemplateTextLess(const QString& a, const QString& b);

// Reads the folder tree below folder (which becomes the root entry, a folder
// with the text of its name): every subfolder at any depth and every template
// file, each level sorted by text with folders and templates mixed. Hidden and
// unreadable entries are read as the file system lists them; symbolic links
// to folders are not followed, so a loop cannot make the walk endless.
TemplateEntry WalkTemplateFolder(const QString& folder);

// The current account set's template folder (<program>/帐套/<set>/支票),
// created with the folders above it when missing.
QString EnsureTemplateFolder();
