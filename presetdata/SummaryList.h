#pragma once
// The journal summaries of AccountSummary (column 摘要) as the summary list
// dialog reads and changes them. Texts are compared whole, ignoring case.
// Every change reports whether it was stored, so the list on screen follows
// the table and never shows what a failed statement did not do.

#include <QString>
#include <QStringList>

#include <optional>

namespace SummaryList {

struct Result {
    bool ok = false;
    QString error;  // the database's text, when not ok
};

// The texts in ID order (a null text as empty); nothing on error.
std::optional<QStringList> Load(QString* error = nullptr);
// True when a row holds the text; nothing when the database cannot be read.
std::optional<bool> Exists(const QString& text);
Result Add(const QString& text);
// Deletes every row holding the text.
Result Remove(const QString& text);
// Changes the first row (lowest ID) holding oldText to newText.
Result Change(const QString& oldText, const QString& newText);

} // namespace SummaryList
