#pragma once
// Writes the program folder's seed data, InitData, from its readable
// descriptions, so that no seed file is kept as a hand-edited binary.
//
// The source folder holds:
//   initdata.json        {"folders": [...]}: the folders InitData always has,
//                        also when nothing lies in them
//   InitData/**/X.che.json   a bill template (TemplateDescription) → X.che
//   InitData/**/X.gdl.json   a customer-data list {"columns": [...]} → X.gdl:
//                        one sheet named X whose row 0 holds the column names
//   ProgramFolder/X.def.json a template written as X.def for the program
//                        folder itself (GenerateProgramFiles)
// Other folders (the bases of the templates) are read only through the
// descriptions that name them. Any other file below InitData is refused.

#include <QString>
#include <QStringList>

class InitDataGenerator {
public:
    struct Result {
        bool ok = false;
        QString error;        // one Chinese sentence naming the file, when not ok
        QStringList written;  // the files written, relative to the output folder
    };

    // Builds every file below sourceFolder's InitData and, only when all of
    // them could be built, replaces outputFolder whole with the new tree
    // (files of an earlier run that no description makes any more go with
    // it). On failure outputFolder is left as it was.
    static Result Generate(const QString& sourceFolder, const QString& outputFolder);

    // Writes the files the program folder itself holds: every
    // ProgramFolder/X.def.json of sourceFolder as the template X.def (the
    // starting layouts of new cheques), replacing outputFolder whole as above.
    static Result GenerateProgramFiles(const QString& sourceFolder, const QString& outputFolder);

    static constexpr const char* kTreeFile = "initdata.json";
    static constexpr const char* kDescriptionFolder = "InitData";
    static constexpr const char* kTemplateSuffix = ".che.json";
    static constexpr const char* kListSuffix = ".gdl.json";
    static constexpr const char* kProgramFilesFolder = "ProgramFolder";
    static constexpr const char* kLayoutSuffix = ".def.json";
};
