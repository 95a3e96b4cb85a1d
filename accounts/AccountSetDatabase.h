#pragma once
// The database step of creating an account set, kept apart from the folder
// and copy steps.

#include <QString>

// Makes 记录/DATA.db of a new set whose folders and seed copies exist, from the
// account-set schema with its seed rows. A database that came with the seed
// copies is kept (the upgrade at start brings it up to date). False with a
// Chinese reason when the folder is missing or the database cannot be made.
bool MakeAccountSetDatabase(const QString& setFolder, QString* error);
