#pragma once
// Creating a new account set without any dialog: its folders, the copies of
// the installation's seed data (InitData in the program folder) and its
// per-user settings. The new-account-set dialog runs these steps around the
// province picker; CreateAccountSet runs them all for callers without a window.
//
// Layout of a set folder (帐套/<name>):
//   ZTInfo.ini       the description
//   支票/             cheque templates: the common ones and one folder per chosen province
//   记录/             the database and saved queries (copy of InitData/记录)
//   客户资料/         customer-data documents (copy of InitData/客户资料)
//   支票簿/, 票据/, 预打票据/
//   files lying directly in InitData

#include "accounts/CAccountSetInfo.h"

#include <QString>
#include <QStringList>

inline const QString kInitDataFolder = QStringLiteral("InitData");
inline const QString kChequeFolder = QStringLiteral("支票");
inline const QString kCustomerDataFolder = QStringLiteral("客户资料");
inline const QString kChequeBookFolder = QStringLiteral("支票簿");
inline const QString kBillFolder = QStringLiteral("票据");
inline const QString kPrePrintFolder = QStringLiteral("预打票据");
// The sample template every new set starts with, in its 支票 folder.
inline const QString kSampleTemplateFile = QStringLiteral("样张.che");

inline const QString kAccountSetSaveFailed = QStringLiteral("账套保存失败");
inline const QString kAccountSetNameConflict = QStringLiteral("账套名称冲突，请重新输入账套名称！");
inline const QString kIncompleteInput = QStringLiteral("请输入完整信息！");

// The provinces whose cheque templates an installation may hold under
// InitData/支票, one folder each, in the picker's order.
const QStringList& ProvinceNames();

// Why a new set cannot take this name ("请输入完整信息！", a name that
// would leave the 帐套 folder, or "账套名称冲突，请重新输入账套名称！" when a
// set of that name exists in any Latin letter case); empty when it can.
QString NewAccountSetRefusal(const QString& name);

// Creates the set folder and its subfolders 票据, 支票, 记录, 客户资料,
// 预打票据 and 支票簿 where missing. False with the reason when one cannot be made.
bool CreateAccountSetFolders(const QString& name, QString* error);

// Copies the files lying directly in InitData/支票 into setFolder/支票, and
// for each listed province its folder tree. Names that are not provinces are
// skipped; a missing source copies nothing.
void CopyProvinceCheques(const QString& setFolder, const QStringList& provinces);

// What the new-account-set dialog does after the province picker: copies
// InitData/记录 and InitData/客户资料 with their subfolders and the files
// lying directly in InitData into the set, makes the remaining folders and
// the database, sets the set's RecentFile to its 支票/样张.che. False with a
// Chinese reason when a folder or the database could not be made; the set's
// folder stays as it is then.
bool CompleteAccountSet(const QString& name, QString* error);

// Creates the account set's folders and copies as the new-account-set dialog
// does, without the dialogs: writes the description, copies
// InitData/支票 common files plus the given provinces, InitData/记录,
// InitData/客户资料, files directly in InitData, makes 支票簿, 票据, 预打票据,
// sets the set's RecentFile to 支票/样张.che. (Its 常用票据 group of shortcuts
// comes into being with the first shortcut: the settings store keeps no
// empty groups.) Returns false with a Chinese reason on failure. A name that is taken or
// unsafe, or an unknown province, is refused before anything is written.
bool CreateAccountSet(const CAccountSetFields& fields, const QStringList& provinces, QString* error);
