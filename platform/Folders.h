#pragma once
// Where the program keeps its files on this system.
// - program folder: $VELLIX_HOME, else $XDG_DATA_HOME/Vellix (account sets,
//   skins, seed data, program settings files);
// - system folder: $VELLIX_SYSTEM_DIR, else $XDG_CONFIG_HOME/Vellix (printer
//   settings and the users file, shared by every account set of the user);
// - resource folder: the installed resources/ the program folder is seeded
//   from: $VELLIX_RESOURCES, else resources/ beside the program, else
//   ../share/vellix, else (in a build tree) the build's copy, which holds the
//   generated InitData, else the source tree's resources/.
// Paths never end with a separator.

#include <QString>

QString ProgramFolder();
QString SystemFolder();
QString ResourceFolder();

// Copies the seed folders (InitData, Skins, PrintParameter) from the resource
// folder into the program folder, and the files of its ProgramFolder into the
// program folder itself, where they are missing, and creates the
// program and system folders. Existing files are never overwritten.
// Returns false when the program folder cannot be created.
bool SeedProgramFolder();

// Joins path pieces with "/", ignoring empty pieces.
QString JoinPath(std::initializer_list<QString> parts);
