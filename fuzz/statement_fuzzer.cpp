// The bank statement import's reading of cells: a delimited text read as
// the import's first page reads it, the rows kept after skipping a head and
// a tail the input chooses, the five fields mapped, and every date and
// amount cell read into statement rows.

#include "FuzzSupport.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"
#include "journal/StatementImportModel.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace StatementImport;
    if (size < 2)
        return 0;
    // The first byte picks the rows to skip at the head and the tail and the
    // names row, the second the order of the five fields over the columns.
    const int top = data[0] & 7, bottom = (data[0] >> 3) & 7;
    const bool names = data[0] & 0x40;
    QList<int> targets{kDate, kChequeId, kDebit, kCredit, kSummary};
    std::rotate(targets.begin(), targets.begin() + data[1] % targets.size(), targets.end());
    const GridImport::ReadResult read = GridImport::ReadTextCells(
        QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)), QStringLiteral(","));
    GridModel grid;
    if (!GridImport::BuildModel(read, grid).ok)
        return 0;
    const StatementTable source = TableFromGrid(grid, 0);
    if (CheckSkip(int(source.rows.size()), top, bottom))
        return 0;
    StatementTable kept = KeptRows(source, top, bottom, names);
    Mapping mapping;
    if (CheckMapping(targets, mapping))
        return 0;
    QList<StatementRow> rows;
    ReadRows(kept, mapping, std::vector<bool>(kept.rows.size() / 2, true), rows);
    return 0;
}
