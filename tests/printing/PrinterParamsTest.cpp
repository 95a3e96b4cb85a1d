/*
 * Pins the exchange file of the printer library byte for byte and checks what export, import, save
 * and add do to the ini file and the picture folder. The expected file is put together by hand
 * from Le32, Hex and Text, so an encoder and a decoder that are wrong in the same way still fail;
 * EncodePprFile only supplies input where names and pictures are the subject. ImportFile takes a
 * callback that decides about overwriting a model already present. It returns the number of models
 * stored, or -1 with a message for a refused file. The tests work on CPrinterParamsModel without a
 * dialog, apart from the overwrite question.
 */
#include "printing/CPrinterParamsDlg.h"
#include "printing/CPrinterParamsModel.h"
#include "FileBytes.h"
#include "printing/PprFile.h"

#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "printing/PrinterSettingsFile.h"
#include "support/Interceptors.h"
#include "support/FileSizeLimit.h"
#include "support/TempProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// Little-endian fields of the exchange file, built by hand from the layout.
QByteArray Le32(quint32 v)
{
    QByteArray b;
    // The lowest byte goes first whatever the byte order of the machine: 1000 is 0x3e8 and becomes
    // e8 03 00 00.
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
    return b;
}

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// The length counts GB18030 bytes, not characters, and no terminator follows: 正向.bmp has 6
// characters but is written with the length 8.
QByteArray Text(const QString& s) { return Le32(quint32(ToGb18030(s).size())) + ToGb18030(s); }

// The library is not written in a SetUp, so that a test can also begin with an empty one; tests
// that need models call WriteLibrary first.
class PrinterLibrary : public testing::Test {
protected:
    // Creates missing folders and replaces earlier content. The file is closed when the function
    // returns, so the code under test sees all of it.
    static void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString Picture(const QString& name) const { return m_program.System() + "/printparameter/Image/" + name; }

    // Two models: one with an upright picture (its sideways picture file is
    // missing), one without pictures.
    void WriteLibrary()
    {
        // The values are chosen to expose swapped fields: the form feeds are 0 and 1 in the first
        // model but 1 and 0 in the second, and the first model's four offsets all differ.
        WriteBytes(DefaultPrinterIniPath(),
                   ToGb18030(QStringLiteral("[Epson LQ-1600K]\r\nBox=1\r\nVERTLeftEdge=1.5\r\nVERTTopEdge=-2.5\r\n"
                                            "HORZLeftEdge=0.0\r\nHORZTopEdge=3.0\r\nVERTFormfeed=0\r\nHORZFormfeed=1\r\n"
                                            "VertBmp=正向.bmp\r\nHorzBmp=gone.bmp\r\n"
                                            "[Star CR-3240]\r\nBox=2\r\nVERTLeftEdge=0.0\r\nVERTTopEdge=0.0\r\n"
                                            "HORZLeftEdge=-2.5\r\nHORZTopEdge=1.5\r\nVERTFormfeed=1\r\nHORZFormfeed=0\r\n")));
        // Four bytes are enough, since these tests compare pictures as bytes and never show them.
        WriteBytes(Picture(QStringLiteral("正向.bmp")), Hex("424d0102"));
    }

    // The export of both models, field by field as the layout gives it.
    static QByteArray ExpectedExport()
    {
        // After the count each model has its name, three 32-bit numbers (box, upright and sideways
        // form feed), four 8-byte doubles and two pictures, each a name followed by a length and
        // its bytes. Doubles are little-endian too: 1.5 is 3ff8000000000000 and so reads
        // 000000000000f83f. The missing gone.bmp keeps its name with length 0. A model without
        // pictures ends in 16 zero bytes: two empty names and two empty contents, 4 bytes each.
        return Le32(2)
            // Epson: Box 1, directions 0 and 1, offsets 1.5, -2.5, 0.0, 3.0
            + Text(QStringLiteral("Epson LQ-1600K")) + Le32(1) + Le32(0) + Le32(1)
            + Hex("000000000000f83f") + Hex("00000000000004c0") + Hex("0000000000000000") + Hex("0000000000000840")
            + Text(QStringLiteral("正向.bmp")) + Le32(4) + Hex("424d0102")
            + Text(QStringLiteral("gone.bmp")) + Le32(0)
            // Star: Box 2, directions 1 and 0, offsets 0.0, 0.0, -2.5, 1.5, no pictures
            + Text(QStringLiteral("Star CR-3240")) + Le32(2) + Le32(1) + Le32(0)
            + Hex("0000000000000000") + Hex("0000000000000000") + Hex("00000000000004c0") + Hex("000000000000f83f")
            + QByteArray(16, '\0');
    }

    TempProgram m_program;
};

TEST_F(PrinterLibrary, ExportWritesTheLayoutByteForByte)
{
    WriteLibrary();
    const QString path = m_program.Root() + "/两台.ppr";
    ASSERT_TRUE(CPrinterParamsModel::ExportFile(path, {QStringLiteral("Epson LQ-1600K"), QStringLiteral("Star CR-3240")}));
    // Compared as hex so that a mismatch prints readably.
    EXPECT_EQ(Bytes(path).toHex(), ExpectedExport().toHex());
    // The Chinese picture name is GB18030 on disk: 正向 is d5fd cff2.
    EXPECT_TRUE(Bytes(path).contains(Hex("d5fdcff22e626d70")));
}

TEST_F(PrinterLibrary, AnExportThatFailsHalfwayLeavesTheOldFile)
{
    WriteLibrary();
    const QString path = m_program.Root() + "/两台.ppr";
    // The old file is itself a valid export of no models, and differs from anything the new export
    // would begin with.
    WriteBytes(path, Hex("00000000"));
    // The whole export is 178 bytes, so the limit of 89 lets writing start and stops it within the
    // first model.
    const qint64 limit = ExpectedExport().size() / 2;
    const int outcome = RunWithFileSizeLimit(limit, [&] {
        return CPrinterParamsModel::ExportFile(path, {QStringLiteral("Epson LQ-1600K"), QStringLiteral("Star CR-3240")})
                   ? 1
                   : 0;
    });
    EXPECT_EQ(outcome, 0) << "the failed export is not reported as written";
    EXPECT_EQ(Bytes(path), Hex("00000000"));
    // The wide pattern and the Hidden flag also catch a temporary file left beside the target with
    // something added to its name.
    EXPECT_EQ(QDir(m_program.Root()).entryList({"*.ppr*"}, QDir::Files | QDir::Hidden), QStringList{"两台.ppr"});
}

TEST_F(PrinterLibrary, EmptySelectionWritesOnlyTheCountAndImportsNothing)
{
    WriteLibrary();
    const QString path = m_program.Root() + "/empty.ppr";
    ASSERT_TRUE(CPrinterParamsModel::ExportFile(path, {}));
    EXPECT_EQ(Bytes(path), Hex("00000000"));
    const QByteArray before = Bytes(DefaultPrinterIniPath());
    MessageLog messages;
    // No overwrite callback is passed, as a file without models has nothing to ask about. The
    // result 0 means a valid file that stored nothing, unlike the -1 of a refused one.
    EXPECT_EQ(CPrinterParamsModel::ImportFile(path, {}).stored, 0);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Bytes(DefaultPrinterIniPath()), before);
}

TEST_F(PrinterLibrary, ImportStoresModelsAndTheirPictures)
{
    // A new computer: the file of the export above, nothing in the library.
    const QString path = m_program.Root() + "/in.ppr";
    // The input is the hand-built image and not a fresh export, so reading is checked
    // independently of writing.
    WriteBytes(path, ExpectedExport());
    MessageLog messages;
    EXPECT_EQ(CPrinterParamsModel::ImportFile(path, {}).stored, 2);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(CPrinterParamsModel::LibraryModels(), QStringList({"Epson LQ-1600K", "Star CR-3240"}));
    EXPECT_EQ(GetBuiltInFeedBox(QStringLiteral("Epson LQ-1600K")), 1);
    // The second argument false asks for the upright direction, which is 1 for the Star; its
    // sideways value is 0.
    EXPECT_EQ(GetBuiltInFormfeed(QStringLiteral("Star CR-3240"), false), 1);
    double x = 0, y = 0;
    GetBuiltInEdges(QStringLiteral("Epson LQ-1600K"), false, x, y);
    // Exact comparison works because 1.5 and 2.5 have exact binary forms and survive the way
    // through the ini text.
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2.5);
    EXPECT_EQ(Profile::GetString(DefaultPrinterIniPath(), "Epson LQ-1600K", kKeyVertBmp), QStringLiteral("正向.bmp"));
    EXPECT_EQ(Bytes(Picture(QStringLiteral("正向.bmp"))), Hex("424d0102"));
    // A named picture of 0 bytes is written as an empty file, as it came.
    EXPECT_TRUE(QFileInfo(Picture("gone.bmp")).isFile());
    EXPECT_EQ(QFileInfo(Picture("gone.bmp")).size(), 0);
    // Both files belong to the Epson: the real picture and the empty gone.bmp.
    EXPECT_EQ(QDir(m_program.System() + "/printparameter/Image").entryList(QDir::Files).size(), 2)
        << "the model without pictures wrote none";
}

TEST_F(PrinterLibrary, DamagedOrHostileFilesAreRefusedAndChangeNothing)
{
    WriteLibrary();
    const QByteArray good = ExpectedExport();
    // A valid model up to and including its offsets: count 1, name X, three zero numbers and four
    // zero doubles. The rows add the picture part.
    const QByteArray oneModel = Le32(1) + Text("X") + Le32(0) + Le32(0) + Le32(0) + QByteArray(32, '\0');
    // Everything but the name is well formed here, with two bytes of content and an empty second
    // picture, so only the name can cause the refusal.
    auto withPictureName = [&](const QString& name) {
        return oneModel + Text(name) + Le32(2) + "ab" + Le32(0) + Le32(0);
    };
    struct Row {
        const char* name;
        QByteArray image;
    };
    // Each row breaks one thing and pads the rest. Read as signed numbers, 0xffffffff is -1 and
    // 0xfffffffe is -2. The 60 zero bytes after a model name are exactly a complete remainder: 12
    // for the numbers, 32 for the offsets and 16 for two absent pictures. A line break in a name
    // matters because the name becomes a section line of the ini, where the rest would be read as
    // a line of its own.
    QList<Row> rows = {
        {"empty file", {}},
        {"count beyond the file", Le32(0x7fffffff)},
        {"negative count", Le32(0xffffffff)},
        {"negative name length", Le32(1) + Le32(0xfffffffe) + QByteArray(80, '\0')},
        {"name length beyond the file", Le32(1) + Le32(1000) + QByteArray(80, '\0')},
        {"picture length beyond the file", oneModel + Le32(0) + Le32(0x10000000) + QByteArray(12, '\0')},
        {"empty model name", Le32(1) + Le32(0) + QByteArray(60, '\0')},
        {"model name with a line break", Le32(1) + Text("A\nBox=9") + QByteArray(60, '\0')},
        {"not-a-number offset", Le32(1) + Text("X") + Le32(0) + Le32(0) + Le32(0) + Hex("000000000000f87f")
                                    + QByteArray(24 + 16, '\0')},
        {"picture name with a folder", withPictureName("../escape.bmp")},
        {"picture name \"..\"", withPictureName("..")},
        {"absolute picture path", withPictureName(m_program.Root() + "/abs.bmp")},
        {"backslash folder", withPictureName("sub\\x.bmp")},
        {"drive letter", withPictureName("C:x.bmp")},
    };
    // Every cut of a good file is damaged.
    for (int cut = 0; cut < good.size(); ++cut)
        rows.append({"truncated", good.left(cut)});

    const QByteArray before = Bytes(DefaultPrinterIniPath());
    const QString path = m_program.Root() + "/bad.ppr";
    for (const Row& row : rows) {
        WriteBytes(path, row.image);
        // The callback agrees to every overwrite, so a refusal cannot be due to the answer.
        const CPrinterParamsModel::Imported imported =
            CPrinterParamsModel::ImportFile(path, [](const QString&) { return true; });
        EXPECT_EQ(imported.stored, -1) << row.name;
        EXPECT_EQ(imported.message, CPrinterParamsModel::kDamagedFileText) << row.name;
        // Many of the truncated files still hold the complete first model. It must not be stored
        // either, so a file has to be checked to its end before anything is written.
        EXPECT_EQ(Bytes(DefaultPrinterIniPath()), before) << row.name;
    }
    // These are the places where the names with a folder would have ended up.
    EXPECT_FALSE(QFile::exists(m_program.System() + "/printparameter/escape.bmp"));
    EXPECT_FALSE(QFile::exists(m_program.Root() + "/abs.bmp"));
    EXPECT_EQ(QDir(m_program.System() + "/printparameter/Image").entryList(QDir::Files), QStringList{"正向.bmp"});

    // The good file itself passes.
    WriteBytes(path, good);
    // The counterpart to the rows: the same bytes uncut are accepted, so the refusals are not
    // caused by the setup.
    EXPECT_EQ(CPrinterParamsModel::ImportFile(path, [](const QString&) { return true; }).stored, 2);
}

TEST_F(PrinterLibrary, OnlyAWholeNameAsksBeforeOverwriting)
{
    WriteLibrary();
    const auto record = [](const QString& name, int box) {
        PprRecord r;
        r.name = name;
        r.box = box;
        return r;
    };
    const QString path = m_program.Root() + "/names.ppr";
    // Three kinds of name: one that is only the beginning of a listed name, and two that equal a
    // listed name except for letter case.
    WriteBytes(path, EncodePprFile({record("Epson", 2), record("EPSON LQ-1600K", 0), record("star cr-3240", 0)}));
    QStringList asked;
    MessageLog messages;
    const int stored = CPrinterParamsModel::ImportFile(path, [&](const QString& name) {
                           asked << name;
                           return name == "star cr-3240";  // overwrite the Star, keep the Epson
                       }).stored;
    // Stored are the new "Epson" and the confirmed Star; the refused model is not counted, and
    // refusing it does not stop the import.
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(asked, QStringList({"EPSON LQ-1600K", "star cr-3240"})) << "a prefix of a listed name is a new model";
    EXPECT_EQ(GetBuiltInFeedBox("Epson"), 2);
    EXPECT_EQ(GetBuiltInFeedBox("Epson LQ-1600K"), 1) << "refused overwrite";
    EXPECT_EQ(GetBuiltInFeedBox("Star CR-3240"), 0) << "confirmed overwrite";
    // Two models plus the new one: overwriting under a different letter case reuses the existing
    // section instead of adding another.
    EXPECT_EQ(CPrinterParamsModel::LibraryModels().size(), 3);

    // The question as the user sees it.
    messages.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(CPrinterParamsDlg::AskOverwrite("Epson"));
    // The log has been open since before the import, so a single message also shows that
    // ImportFile asked through its callback and opened no box itself.
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("内置参数中已有Epson，覆盖吗？"));
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_OKCANCEL));
}

TEST_F(PrinterLibrary, AnImportedPictureNeverReplacesAnotherModelsPicture)
{
    const QString upright = QStringLiteral("正向.bmp");  // the Epson's, 424d0102
    const QByteArray other = Hex("424d9999");
    using Files = QMap<QString, QByteArray>;
    // One import each: the files there beforehand, the record to import, the picture names the ini
    // must then hold and the complete folder contents.
    struct Row {
        const char* what;
        Files before;  // besides the Epson's picture
        PprRecord record;
        QString vertBmp, horzBmp;
        Files after;  // the whole picture folder
    };
    // The sideways picture can be left out, as in the rows that concern only the upright one.
    const auto model = [](const QString& name, const QString& vert, const QByteArray& vertBytes,
                          const QString& horz = {}, const QByteArray& horzBytes = {}) {
        PprRecord r;
        r.name = name;
        r.vertBmp = vert;
        r.vertPicture = vertBytes;
        r.horzBmp = horz;
        r.horzPicture = horzBytes;
        return r;
    };
    // A name is free to use when no other model shows it or when the bytes are equal. Otherwise
    // the name is tried with (2), (3) and so on until one is unused or holds the same bytes, and
    // the model's key gets that name. For example, with 正向.bmp and 正向(2).bmp both holding other
    // bytes, the new picture becomes 正向(3).bmp.
    const Row rows[] = {
        {"another model's different picture is kept beside it", {}, model("New", upright, other),
         QStringLiteral("正向(2).bmp"), {}, {{upright, Hex("424d0102")}, {QStringLiteral("正向(2).bmp"), other}}},
        {"the same picture is shared", {}, model("New", upright, Hex("424d0102")), upright, {},
         {{upright, Hex("424d0102")}}},
        {"an empty picture does not empty another model's", {}, model("New", upright, {}),
         QStringLiteral("正向(2).bmp"), {}, {{upright, Hex("424d0102")}, {QStringLiteral("正向(2).bmp"), {}}}},
        {"a copy already made is found again", {{QStringLiteral("正向(2).bmp"), other}}, model("New", upright, other),
         QStringLiteral("正向(2).bmp"), {}, {{upright, Hex("424d0102")}, {QStringLiteral("正向(2).bmp"), other}}},
        {"a copy name holding other bytes is passed over", {{QStringLiteral("正向(2).bmp"), Hex("01")}},
         model("New", upright, other), QStringLiteral("正向(3).bmp"), {},
         {{upright, Hex("424d0102")}, {QStringLiteral("正向(2).bmp"), Hex("01")}, {QStringLiteral("正向(3).bmp"), other}}},
        {"the sideways picture too", {}, model("New", {}, {}, upright, other), {}, QStringLiteral("正向(2).bmp"),
         {{upright, Hex("424d0102")}, {QStringLiteral("正向(2).bmp"), other}}},
        {"one record's two pictures of one name keep both", {},
         model("New", QStringLiteral("a.bmp"), Hex("0a"), QStringLiteral("a.bmp"), Hex("0b")), QStringLiteral("a.bmp"),
         QStringLiteral("a(2).bmp"), {{upright, Hex("424d0102")}, {"a.bmp", Hex("0a")}, {"a(2).bmp", Hex("0b")}}},
        {"a model's own picture is replaced when it is overwritten", {}, model("EPSON LQ-1600K", upright, other),
         upright, {}, {{upright, other}}},
        {"a picture no model shows is replaced", {{"spare", Hex("01")}}, model("New", "spare", other), "spare", {},
         {{upright, Hex("424d0102")}, {"spare", other}}},
    };
    const QString folder = m_program.System() + "/printparameter/Image";
    const QString path = m_program.Root() + "/pictures.ppr";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from the same state: the folder goes, and WriteLibrary creates it again
        // and rewrites the ini, which also drops the model imported by the row before.
        QDir(folder).removeRecursively();
        WriteLibrary();
        for (auto it = row.before.cbegin(); it != row.before.cend(); ++it)
            WriteBytes(Picture(it.key()), it.value());
        WriteBytes(path, EncodePprFile({row.record}));
        // The consent matters only for the row that overwrites the Epson; "New" is never in the
        // library beforehand.
        ASSERT_EQ(CPrinterParamsModel::ImportFile(path, [](const QString&) { return true; }).stored, 1);
        EXPECT_EQ(Profile::GetString(DefaultPrinterIniPath(), row.record.name, kKeyVertBmp), row.vertBmp);
        EXPECT_EQ(Profile::GetString(DefaultPrinterIniPath(), row.record.name, kKeyHorzBmp), row.horzBmp);
        EXPECT_EQ(Profile::GetString(DefaultPrinterIniPath(), "Star CR-3240", kKeyVertBmp), QString());
        // In the overwriting row the Epson is the imported record itself, already checked above.
        if (row.record.name != "EPSON LQ-1600K")
            EXPECT_EQ(Profile::GetString(DefaultPrinterIniPath(), "Epson LQ-1600K", kKeyVertBmp), upright);
        // The whole folder is compared, so a surplus file or a changed neighbour fails as well as
        // a missing picture. The map sorts by name, which makes the directory order irrelevant.
        Files after;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            after.insert(name, Bytes(Picture(name)));
        EXPECT_EQ(after, row.after);
    }
}

TEST_F(PrinterLibrary, SaveStoresShownOffsetsLessTwentyAndRefusesText)
{
    WriteLibrary();
    CPrinterParamsModel model;
    // ShowModel fills the fields and fixes which section Save writes. Offsets are shown with 20
    // added: 1.5 becomes 21.5 and -2.5 becomes 17.5.
    model.ShowModel("Epson LQ-1600K");
    EXPECT_EQ(model.m_nBox, 1);
    EXPECT_EQ(model.m_strVertLeft, "21.5");
    EXPECT_EQ(model.m_strVertTop, "17.5");
    EXPECT_EQ(model.m_strVertBmp, QStringLiteral("正向.bmp"));

    model.m_strVertLeft = "18.5";
    model.m_nBox = kBoxNotConfigured;
    model.m_nHorzFormfeed = kFormfeedNotConfigured;
    // Save returns nullopt on success and otherwise the text to show. The 18.5 set above is stored
    // as 18.5 - 20 = -1.5.
    ASSERT_EQ(model.Save(), std::nullopt);
    const QString ini = DefaultPrinterIniPath();
    EXPECT_EQ(Profile::GetString(ini, "Epson LQ-1600K", kKeyVertLeftEdge), "-1.5");
    EXPECT_EQ(Profile::GetString(ini, "Epson LQ-1600K", kKeyBox), "3") << "未配置 is stored as its index";
    EXPECT_EQ(Profile::GetString(ini, "Epson LQ-1600K", kKeyHorzFormfeed), "2");
    EXPECT_EQ(GetBuiltInFeedBox("Epson LQ-1600K"), 0) << "and read back as centred";

    const QByteArray before = Bytes(ini);
    // The whole text has to be a number: a valid beginning, as in "12mm" or "1.2.3", is not
    // enough, and an empty field does not count as 0.
    for (const char* bad : {"abc", "", "1.2.3", "12mm"}) {
        model.m_strHorzTop = QString::fromUtf8(bad);
        EXPECT_EQ(model.Save(), std::optional<QString>(QStringLiteral("请输入一个数字。"))) << bad;
        EXPECT_EQ(Bytes(ini), before) << bad;
    }
}

TEST_F(PrinterLibrary, AddTakesAConfiguredPrinterWithoutPictures)
{
    WriteLibrary();
    ::PrinterParams p;
    p.box = kBoxRight;
    p.vertLeftEdge = -2.5;
    p.horzFormfeed = 0;
    // Three configured printers: one unknown to the library, one with exactly a library name and
    // one that differs from a library name in letter case only.
    ASSERT_TRUE(WritePrinterParams("HP LaserJet 4", p));
    ASSERT_TRUE(WritePrinterParams("Epson LQ-1600K", p));
    ASSERT_TRUE(WritePrinterParams("star cr-3240", p));
    // The comparison here is exact, unlike the one in ImportFile, which treats such names as the
    // same model.
    EXPECT_EQ(CPrinterParamsModel::UnlistedPrinters(), QStringList({"HP LaserJet 4", "star cr-3240"}))
        << "letter case counts when leaving out the library's models";

    CPrinterParamsModel model;
    ASSERT_EQ(model.Add("HP LaserJet 4"), std::nullopt);
    // Add also shows the new model: its stored -2.5 appears as 17.5.
    EXPECT_EQ(model.m_strVertLeft, "17.5");
    EXPECT_EQ(GetBuiltInFeedBox("HP LaserJet 4"), kBoxRight);
    EXPECT_EQ(Profile::GetString(DefaultPrinterIniPath(), "HP LaserJet 4", kKeyVertBmp, "<none>"), "");
    EXPECT_EQ(Profile::GetString(DefaultPrinterIniPath(), "HP LaserJet 4", kKeyHorzBmp, "<none>"), "");
    // The result holds an empty text and is not nullopt, so the caller can tell that nothing was
    // added although there is no message to show.
    EXPECT_EQ(model.Add(QString()), std::optional<QString>(QString())) << "an empty list adds nothing";

    // True selects the sideways picture. The name goes to the model shown, still the one added
    // above, and is stored although no such file was created.
    ASSERT_TRUE(model.SetPicture(true, QStringLiteral("侧向.jpg")));
    EXPECT_EQ(Profile::GetString(DefaultPrinterIniPath(), "HP LaserJet 4", kKeyHorzBmp), QStringLiteral("侧向.jpg"));
}

} // namespace
