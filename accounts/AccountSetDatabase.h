#pragma once
// The database step of creating an account set, kept apart from the folder
// and copy steps so that the schema's creation of 记录/DATA.db lands here.

#include <QString>

// Makes the database of a new set whose folders and seed copies exist.
// For now it only checks that the set's 记录 folder exists: the database
// file itself is not made yet. False with a Chinese reason otherwise.
bool MakeAccountSetDatabase(const QString& setFolder, QString* error);
