// vellix-xlsx-reader: reads one .xlsx file and writes its cells on standard
// output as it reads them, in the records GridImport::HandOverDecoder
// checks. The program runs it as a separate process under memory and
// processor-time limits, so that a fault of the parsing library ends this
// process and not the program.
#include "controls/grid/GridImport.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

namespace {
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 3;
constexpr int kExitWriteFailed = 4;
// An .xlsx file larger than this is not read at all.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return kExitUsage;
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return kExitUnreadable;
    GridImport::HandOverWriter writer([](const char* data, qint64 size) {
        return std::fwrite(data, 1, size_t(size), stdout) == size_t(size) && std::fflush(stdout) == 0;
    });
    GridImport::ReadResult result;
    if (file.size() > kMaxFileBytes) {
        result.tooBig = true;
        result.detail = QStringLiteral("文件有 %1 字节，最多 %2 字节。").arg(file.size()).arg(kMaxFileBytes);
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return kExitUnreadable;
        result = GridImport::ReadXlsxCells(bytes, writer);
    }
    return writer.End(result) ? 0 : kExitWriteFailed;
}
