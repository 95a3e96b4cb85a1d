#pragma once
// What the template tree asks of the record tables when it deletes, renames or
// moves templates. The record tables live above the view and set these when
// they register; while a hook is unset nothing is called.

#include <QString>

#include <functional>

struct TemplateRecordHooks {
    // Removes the record tables of the template of path; 1 when done.
    std::function<int(const QString& path)> dropTables;
    // Renames a template's record entry; 0 only when the database step failed.
    std::function<int(const QString& oldName, const QString& newName)> renameRecord;
};

TemplateRecordHooks& GetTemplateRecordHooks();
