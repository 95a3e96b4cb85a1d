// vellix-initdata: writes the program folder's seed data InitData from the
// readable descriptions in resources/initdata-src, through the template
// model. The build runs it into the build tree's resources folder.
//
//   vellix-initdata SOURCE-FOLDER OUTPUT-FOLDER [PROGRAM-FILES-FOLDER]
//
// With the third folder it also writes the files of the program folder
// itself (the starting layouts of new cheques) there.
#include "model/InitDataGenerator.h"

#include <QApplication>

#include <cstdio>

namespace {
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The parts' windows are never shown: Qt's notes about the missing display
// are no news to a build step, its errors are.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}
} // namespace

int main(int argc, char** argv)
{
    // The parts keep in-place windows, which need an application object but
    // never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        std::fputs("usage: vellix-initdata SOURCE-FOLDER OUTPUT-FOLDER [PROGRAM-FILES-FOLDER]\n", stderr);
        return kExitUsage;
    }
    InitDataGenerator::Result result = InitDataGenerator::Generate(arguments.at(1), arguments.at(2));
    if (result.ok && arguments.size() == 4)
        result = InitDataGenerator::GenerateProgramFiles(arguments.at(1), arguments.at(3));
    if (!result.ok) {
        std::fprintf(stderr, "vellix-initdata: %s\n", qUtf8Printable(result.error));
        return kExitFailed;
    }
    return 0;
}
