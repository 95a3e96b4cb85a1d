// Access database files (libmdb) as the database import reads them: the
// table list, then every table read whole.

#include "FuzzSupport.h"
#include "records/AccessDatabase.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile file(QStringLiteral("fuzz.mdb"));
    AccessDatabase db;
    QString error;
    if (!db.Open(file.Write(data, size), &error))
        return 0;
    for (const QString& table : db.TableNames()) {
        db.Fields(table, &error);
        db.Read(table, &error);
    }
    return 0;
}
