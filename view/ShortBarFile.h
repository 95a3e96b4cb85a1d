#pragma once
// ShortBar.INI of the account set: the templates of the quick selection bar,
// section [ShortBar]: Num, then FileName<i> (relative to the account set's
// folder, "\" kept), Description<i>, ShortName<i> and ImageID<i> for i from 1.

#include <QString>

#include <vector>

// One bill button of the bar.
struct SHORTBARBUTTON {
    QString strFile;         // as stored: relative, with "\"
    QString strDescription;  // the template's name, the tooltip
    QString strShortName;    // the button's text
    int nImage = 0;
    int nCommand = 0;
};

inline constexpr int kShortBarCustomizeCommand = 9000;
inline constexpr int kShortBarFirstBillCommand = 9001;
// The bar serves this many bill buttons; later ones are shown disabled.
inline constexpr int kShortBarMaxBillButtons = 20;
inline constexpr int kShortBarLastBillCommand = kShortBarFirstBillCommand + kShortBarMaxBillButtons - 1;
// A tooltip holds at most this many bytes of the description.
inline constexpr int kShortBarTooltipBytes = 79;

QString ShortBarFilePath();

// The entries of the file in order, entries without a FileName skipped;
// commands numbered from 9001 over the entries kept.
std::vector<SHORTBARBUTTON> ReadShortBarButtons();

// Writes the file anew from rows in order (as the customising dialog's OK
// does): rows without a file are left out and the rest numbered from 1, then
// Num. The old file is replaced in one step. False when it cannot be written.
bool WriteShortBarButtons(const std::vector<SHORTBARBUTTON>& rows);

// The tooltip of a bill button: the description, cut to at most 79 GB18030
// bytes without splitting a character.
QString ShortBarTooltip(const SHORTBARBUTTON& button);

// The short name offered for a template name: the first of the keywords
// 支票, 进账单 (also for 进帐单), 电汇, 信汇, 发票, 收据, 凭证, 信封 that occurs in
// the name after its first character; empty when none does.
QString DefaultShortName(const QString& name);
