/*
 * Builds a form document from a JSON description. LoadMerged reads the file and, recursively, its
 * base, and merges them by key and part name; ReadPage and BuildPart turn the merged values into
 * checked template units; CheckLink tests the formulas once the names of all parts are known. A
 * failed check throws a DescriptionFault through Fail, which Build catches to empty the document
 * and hand out the message. Merged values carry their own file and unit scale, so a file in mm can
 * extend a base in 0.1mm.
 */
#include "model/TemplateDescription.h"

#include "core/AccountSetSchema.h"
#include "core/ExpressionNames.h"
#include "core/Scaling.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/CDesignPassword.h"
#include "model/CDesignRect.h"
#include "model/CDesignSeal.h"
#include "model/CExpression.h"
#include "model/CFormDoc.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Keys of the description's top level.
const QString kKeyNote = QStringLiteral("note");
const QString kKeyBase = QStringLiteral("base");
const QString kKeyUnit = QStringLiteral("unit");
const QString kKeyPage = QStringLiteral("page");
const QString kKeyParts = QStringLiteral("parts");
const QString kKeyCheque = QStringLiteral("cheque");
const QString kKeyBillType = QStringLiteral("billType");
const QString kKeyDeviceType = QStringLiteral("deviceBusinessType");
const QString kKeyZoom = QStringLiteral("zoom");
const QString kKeyFeed = QStringLiteral("feed");
// LoadMerged refuses a top-level key that is missing from this list, so a new key needs an entry
// here besides its constant.
const QStringList kTopKeys = {kKeyNote, kKeyBase,     kKeyUnit,       kKeyPage, kKeyParts,
                              kKeyCheque, kKeyBillType, kKeyDeviceType, kKeyZoom, kKeyFeed};

// Keys every part has.
const QString kKeyName = QStringLiteral("name");
const QString kKeyKind = QStringLiteral("kind");
const QString kKeyRemove = QStringLiteral("remove");
const QString kKeyRect = QStringLiteral("rect");
const QString kKeyLine = QStringLiteral("line");
const QString kKeyLink = QStringLiteral("link");
// Accepted for parts of every kind. "remove" is not among them because LoadMerged uses up removal
// entries before BuildPart checks the keys of a part.
const QStringList kCommonPartKeys = {kKeyName, kKeyKind, kKeyNote, QStringLiteral("print"), QStringLiteral("locked")};

const QString kUnitMillimetre = QStringLiteral("mm");
const QString kUnitTemplate = QStringLiteral("0.1mm");

// The device business types of a payment-password device: 0 none to 5.
constexpr int kMaxDeviceBusinessType = 5;
// Far beyond any zoom the view offers.
constexpr double kMaxZoom = 10.0;
// Line widths the rectangle and line dialogs offer, in view units.
constexpr int kMaxLineWidth = 10;
// A length is a whole number of template units when it is this close to one.
constexpr double kWholeUnitSlack = 1e-6;
// Capital styles of the edit part, 0 to 6.
constexpr int kMaxCapitalStyle = 6;
constexpr int kMaxDecimals = 6;
constexpr int kMaxDateFormat = 15;
constexpr int kMaxFontWeight = 1000;

// The kinds a description may use: their names, type codes and own keys.
struct KindInfo {
    QString name;
    int type;
    // The keys allowed besides kCommonPartKeys. BuildPart refuses others, so a key that a Read
    // function looks up has to be listed here as well.
    QStringList keys;
};
const std::vector<KindInfo>& Kinds()
{
    // Built on the first call and kept until the program ends, so the reference that KindOf
    // returns into it stays valid.
    static const std::vector<KindInfo> kinds = {
        {QStringLiteral("label"), kKindLabel,
         {kKeyRect, QStringLiteral("text"), QStringLiteral("align"), QStringLiteral("multiline"),
          QStringLiteral("border"), QStringLiteral("transparent"), QStringLiteral("font")}},
        {QStringLiteral("edit"), kKindEdit,
         {kKeyRect, kKeyLink, QStringLiteral("numeric"), QStringLiteral("amountWords"), QStringLiteral("capitalStyle"),
          QStringLiteral("decimals"), QStringLiteral("align"), QStringLiteral("readOnly"), QStringLiteral("border"),
          QStringLiteral("fitFont"), QStringLiteral("spread"), QStringLiteral("thousands"), QStringLiteral("currency"),
          QStringLiteral("default"), QStringLiteral("record"), QStringLiteral("multiline"), QStringLiteral("font")}},
        {QStringLiteral("dropdown"), kKindDropdown,
         {kKeyRect, kKeyLink, QStringLiteral("list"), QStringLiteral("readOnly"), QStringLiteral("border"),
          QStringLiteral("fitFont"), QStringLiteral("wordWrap"), QStringLiteral("sort"), QStringLiteral("align"),
          QStringLiteral("record"), QStringLiteral("font")}},
        {QStringLiteral("date"), kKindDate,
         {kKeyRect, kKeyLink, QStringLiteral("style"), QStringLiteral("format"), QStringLiteral("captions"),
          QStringLiteral("record"), QStringLiteral("transparent"), QStringLiteral("picker"),
          QStringLiteral("printSwitch"), QStringLiteral("font")}},
        {QStringLiteral("amount"), kKindCurrency,
         {kKeyRect, kKeyLink, QStringLiteral("highest"), QStringLiteral("lowest"), QStringLiteral("header"),
          QStringLiteral("sign"), QStringLiteral("readOnly"), QStringLiteral("capitalDigits"), QStringLiteral("color"),
          QStringLiteral("transparent"), QStringLiteral("record"), QStringLiteral("font")}},
        {QStringLiteral("rect"), kKindRect, {kKeyRect, QStringLiteral("lineWidth"), QStringLiteral("color")}},
        {QStringLiteral("line"), kKindLine, {kKeyLine, QStringLiteral("lineWidth"), QStringLiteral("color")}},
        {QStringLiteral("seal"), kKindSeal, {kKeyRect, QStringLiteral("color")}},
        {QStringLiteral("password"), kKindPassword,
         {kKeyRect, QStringLiteral("type"), QStringLiteral("color"), QStringLiteral("transparent"),
          QStringLiteral("record"), QStringLiteral("font")}},
    };
    return kinds;
}

QString KindNames()
{
    QStringList names;
    for (const KindInfo& kind : Kinds())
        names << kind.name;
    return names.join(QStringLiteral("、"));
}

// Names of choices and the values they stand for.
using Choices = std::vector<std::pair<QString, int>>;

// Place values of the amount box, 0 to 11, by the names a form prints.
const Choices kPlaces = {
    {QStringLiteral("分"), 0},    {QStringLiteral("角"), 1},    {QStringLiteral("元"), 2},
    {QStringLiteral("十"), 3},    {QStringLiteral("百"), 4},    {QStringLiteral("千"), 5},
    {QStringLiteral("万"), 6},    {QStringLiteral("十万"), 7},  {QStringLiteral("百万"), 8},
    {QStringLiteral("千万"), 9},  {QStringLiteral("亿"), 10},   {QStringLiteral("十亿"), 11},
};
// The amount box shows at least 十 and at most 万 as its lowest column.
constexpr int kMinHighestPlace = 3;
// ReadAmount checks both limits and also wants the highest place above the lowest, so 万 can be the
// lowest column only under 十万 or higher.
constexpr int kMaxLowestPlace = 6;

const Choices kDateStyles = {
    {QStringLiteral("年月日"), CDesignDate::kYearMonthDay},
    {QStringLiteral("年月"), CDesignDate::kYearMonth},
    {QStringLiteral("年"), CDesignDate::kYear},
    {QStringLiteral("月日"), CDesignDate::kMonthDay},
};
const Choices kFeeds = {{QStringLiteral("upright"), kFeedUpright}, {QStringLiteral("sideways"), kFeedSideways}};
const Choices kPasswordTypes = {{QStringLiteral("grid"), kPasswordGrid}, {QStringLiteral("hint"), kPasswordHint}};
const Choices kSortOrders = {
    {QStringLiteral("none"), 0}, {QStringLiteral("ascending"), 1}, {QStringLiteral("descending"), 2}};
const Choices kDropdownAligns = {
    {QStringLiteral("left"), kDropdownNear}, {QStringLiteral("center"), kDropdownCentre},
    {QStringLiteral("right"), kDropdownFar}};
// Label and edit alignment codes: single lines centred vertically, or
// (labels) wrapped lines from the top.
const Choices kSingleLineAligns = {
    {QStringLiteral("left"), 9}, {QStringLiteral("center"), 12}, {QStringLiteral("right"), 10}};
// "left" has to stay the first entry: ReadLabel takes front() as the default alignment of wrapped
// labels.
const Choices kWrappedAligns = {{QStringLiteral("left"), 1}, {QStringLiteral("center"), 4}, {QStringLiteral("right"), 2}};

QString ChoiceNames(const Choices& choices)
{
    QStringList names;
    for (const auto& choice : choices)
        names << choice.first;
    return names.join(QStringLiteral("、"));
}

// A fault of a description, carried to the edge of Build.
struct DescriptionFault {
    // The struct does not derive from std::exception, so a handler for that type would not see it;
    // Build catches it by its own type.
    QString message;
};

// Where a value comes from, for the message of a fault.
struct Origin {
    QString file;
    // Empty when the fault lies in the file's top level; Fail then leaves the part out of the
    // message.
    QString part;
};

// Being declared noreturn lets functions such as UnitScale and KindOf end with a call to it
// instead of a return value.
[[noreturn]] void Fail(const Origin& origin, const QString& message)
{
    if (origin.part.isEmpty())
        throw DescriptionFault{QStringLiteral("描述文件“%1”有误：%2").arg(origin.file, message)};
    throw DescriptionFault{QStringLiteral("描述文件“%1”中的部件“%2”有误：%3").arg(origin.file, origin.part, message)};
}

// A top-level value with the file it was written in and that file's unit.
struct TopValue {
    QJsonValue value;
    QString file;
    // Template units per written number: 1 for a file in 0.1mm, kUnitsPerMillimetre for one in mm.
    // It is kept with each value because the files of a chain may use different units.
    double scale = TemplateDescription::kUnitsPerMillimetre;
};

// A part's description with the file it was written in and that file's unit.
struct PartEntry {
    // A copy of the part's JSON. PartReader holds a reference to it, so the entry has to outlive
    // its reader.
    QJsonObject json;
    QString name;
    QString file;
    double scale = TemplateDescription::kUnitsPerMillimetre;
};

// A description with its chain of bases applied.
struct Merged {
    // Holds neither "base", "parts" nor "unit", whose effect is used up while loading.
    QMap<QString, TopValue> top;
    // The order here is the order in which BuildInto inserts the parts: those of the base first,
    // then the new ones of each file that extends it.
    std::vector<PartEntry> parts;
};

// Joins the path to the root as it stands; both ways into LoadMerged pass it through BelowRoot
// beforehand.
QJsonObject ReadObject(const QString& root, const QString& relativePath)
{
    const Origin origin{relativePath, QString()};
    QFile file(QDir(root).filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        Fail(origin, QStringLiteral("文件无法读取（%1）。").arg(file.errorString()));
    if (file.size() > TemplateDescription::kMaxFileBytes)
        Fail(origin, QStringLiteral("文件有%1字节，超过了%2字节。").arg(file.size()).arg(TemplateDescription::kMaxFileBytes));
    // The size test above saw the file at one moment only. Bounding the read as well keeps at most
    // kMaxFileBytes + 1 bytes in memory if the file grows in between.
    const QByteArray bytes = file.read(TemplateDescription::kMaxFileBytes + 1);
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const QByteArray before = bytes.left(parseError.offset);
        const int line = int(before.count('\n')) + 1;
        const int column = int(QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size()) + 1;
        Fail(origin, QStringLiteral("JSON格式错误，在第%1行第%2列：%3。").arg(line).arg(column).arg(parseError.errorString()));
    }
    if (!json.isObject())
        Fail(origin, QStringLiteral("最外层应是一个JSON对象。"));
    return json.object();
}

// A path below the description root, as a description names it.
QString BelowRoot(const QString& path, const Origin& origin)
{
    // Cleaning first folds inner steps: "a/../b" becomes "b" and passes, "a/../../b" becomes
    // "../b" and is refused. The cleaned form is also what the cycle test compares, so "./x.json"
    // and "x.json" count as one file.
    const QString clean = QDir::cleanPath(path);
    if (path.isEmpty() || QDir::isAbsolutePath(clean) || clean == QStringLiteral("..") ||
        clean.startsWith(QStringLiteral("../")))
        Fail(origin, QStringLiteral("基础描述“%1”必须是描述目录之内的相对路径。").arg(path));
    return clean;
}

double UnitScale(const QJsonObject& object, const Origin& origin)
{
    const QJsonValue unit = object.value(kKeyUnit);
    // A missing unit means millimetres. toString() gives an empty string for a value that is not
    // text, so a number as unit falls through to the fault below.
    if (unit.isUndefined() || unit.toString() == kUnitMillimetre)
        return TemplateDescription::kUnitsPerMillimetre;
    if (unit.toString() == kUnitTemplate)
        return 1.0;
    Fail(origin, QStringLiteral("“unit”只能是“%1”或“%2”。").arg(kUnitMillimetre, kUnitTemplate));
}

// The chain is passed by value: each level extends its own copy, which lists the files from the
// starting description down to this one. The base is loaded first and this file's entries are then
// laid over it.
Merged LoadMerged(const QString& root, const QString& relativePath, QStringList chain)
{
    const Origin origin{relativePath, QString()};
    // Tested before the depth and before the file is read, so a description that leads back to
    // itself is reported as a loop and not as too deep a chain.
    if (chain.contains(relativePath))
        Fail(origin, QStringLiteral("基础描述循环引用：%1。").arg((chain << relativePath).join(QStringLiteral(" → "))));
    // The starting file counts as one level: with kMaxBaseDepth files already in the chain, one
    // more is refused.
    if (chain.size() >= TemplateDescription::kMaxBaseDepth)
        Fail(origin, QStringLiteral("基础描述的层次超过%1层。").arg(TemplateDescription::kMaxBaseDepth));
    chain << relativePath;

    const QJsonObject object = ReadObject(root, relativePath);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!kTopKeys.contains(it.key()))
            Fail(origin, QStringLiteral("未知的键“%1”（可用的键：%2）。").arg(it.key(), kTopKeys.join(QStringLiteral("、"))));
    }
    // The unit is taken from this file alone. It is not inherited, so a file without "unit" is in
    // millimetres even if its base is in 0.1mm.
    const double scale = UnitScale(object, origin);

    Merged merged;
    if (object.contains(kKeyBase)) {
        if (!object.value(kKeyBase).isString())
            Fail(origin, QStringLiteral("“base”应是一个文件路径。"));
        // The base path is taken from the description root, not from the folder of the file that
        // names it.
        merged = LoadMerged(root, BelowRoot(object.value(kKeyBase).toString(), origin), chain);
    }
    // A key of this file replaces the whole value from the base, together with its file name and
    // scale; keys it does not mention keep the base's value.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() != kKeyBase && it.key() != kKeyParts && it.key() != kKeyUnit)
            merged.top.insert(it.key(), TopValue{it.value(), relativePath, scale});
    }

    const QJsonValue parts = object.value(kKeyParts);
    // A file without "parts" keeps the parts of its base unchanged.
    if (parts.isUndefined())
        return merged;
    if (!parts.isArray())
        Fail(origin, QStringLiteral("“parts”应是部件的数组。"));
    // Duplicates are refused within one file only, since the same name in a base means an
    // override. A removal takes up its name too, so one file cannot remove a part and then
    // describe it anew.
    QSet<QString> namesHere;
    int index = 0;
    for (const QJsonValue& value : parts.toArray()) {
        ++index;
        if (!value.isObject())
            Fail(origin, QStringLiteral("第%1个部件应是一个JSON对象。").arg(index));
        const QJsonObject part = value.toObject();
        const QString name = part.value(kKeyName).toString();
        if (name.isEmpty())
            Fail(origin, QStringLiteral("第%1个部件缺少名称（“name”）。").arg(index));
        const Origin partOrigin{relativePath, name};
        if (namesHere.contains(name))
            Fail(partOrigin, QStringLiteral("同一文件中名称重复。"));
        namesHere.insert(name);
        if (IsFixedRecordField(name))
            Fail(partOrigin, QStringLiteral("“%1”是票据记录的固定字段，不能作部件名称。").arg(name));

        auto inBase = std::find_if(merged.parts.begin(), merged.parts.end(),
                                   [&](const PartEntry& entry) { return entry.name == name; });
        if (part.contains(kKeyRemove)) {
            // A size of 2 allows just the name and "remove". Writing "remove": false is refused as
            // well, not read as keeping the part.
            if (part.value(kKeyRemove) != QJsonValue(true) || part.size() != 2)
                Fail(partOrigin, QStringLiteral("删除部件只写{\"name\": 名称, \"remove\": true}。"));
            if (inBase == merged.parts.end())
                Fail(partOrigin, QStringLiteral("要删除的部件在基础描述中不存在。"));
            // erase makes inBase invalid, so the loop goes straight on to the next part.
            merged.parts.erase(inBase);
            continue;
        }
        PartEntry entry{part, name, relativePath, scale};
        // An override replaces the base's entry as a whole, not key by key, so it has to give the
        // kind, the position and everything else again. It stays at the base part's position in
        // the list, while a new name goes to the end.
        if (inBase != merged.parts.end())
            *inBase = entry;
        else
            merged.parts.push_back(entry);
    }
    return merged;
}

// A length of a description in template units.
int ToUnits(const QJsonValue& value, double scale, const Origin& origin, const QString& what)
{
    if (!value.isDouble())
        Fail(origin, QStringLiteral("%1应是一个数。").arg(what));
    const double units = value.toDouble() * scale;
    // In a file in mm, 12.3 gives 123 apart from floating-point noise and is stored as 123, while
    // 12.34 gives 123.4 and is refused further down.
    const double whole = std::round(units);
    // The range is tested on the double, before the conversion to int, because converting a value
    // that int cannot hold is undefined.
    if (std::abs(whole) > CDesignObject::kMaxCoordinate)
        Fail(origin, QStringLiteral("%1的值%2太大。").arg(what).arg(value.toDouble()));
    if (std::abs(units - whole) > kWholeUnitSlack)
        Fail(origin, QStringLiteral("%1的值%2不是0.1毫米的整数倍。").arg(what).arg(value.toDouble()));
    return int(whole);
}

// Reads the values of one part, each checked for its type and range.
class PartReader {
public:
    PartReader(const PartEntry& entry, const CSize& page)
        : m_json(entry.json), m_scale(entry.scale), m_origin{entry.file, entry.name}, m_page(page)
    {
    }

    const Origin& Where() const { return m_origin; }
    bool Has(const QString& key) const { return m_json.contains(key); }

    // As with the other optional readers, a missing key leaves out untouched, so the part's
    // default, or a value set just before the call, remains.
    void Bool(const QString& key, std::int32_t& out) const
    {
        if (!Has(key))
            return;
        if (!m_json.value(key).isBool())
            Fail(m_origin, QStringLiteral("“%1”应是true或false。").arg(key));
        out = m_json.value(key).toBool() ? 1 : 0;
    }

    template <typename T>
    void Int(const QString& key, T& out, int min, int max) const
    {
        if (!Has(key))
            return;
        const QJsonValue value = m_json.value(key);
        const double number = value.toDouble();
        if (!value.isDouble() || number != std::floor(number) || number < min || number > max)
            Fail(m_origin, QStringLiteral("“%1”应是%2到%3之间的整数。").arg(key).arg(min).arg(max));
        out = T(number);
    }

    void Text(const QString& key, QString& out) const
    {
        if (!Has(key))
            return;
        if (!m_json.value(key).isString())
            Fail(m_origin, QStringLiteral("“%1”应是文字。").arg(key));
        out = m_json.value(key).toString();
    }

    // Stores the number that belongs to a name: "center" in kSingleLineAligns writes 12. A name
    // outside the list, or a value that is not text, leaves the loop without a match and is
    // refused with the allowed names.
    template <typename T>
    void Choice(const QString& key, const Choices& choices, T& out) const
    {
        if (!Has(key))
            return;
        const QString name = m_json.value(key).toString();
        for (const auto& choice : choices) {
            if (m_json.value(key).isString() && choice.first == name) {
                out = T(choice.second);
                return;
            }
        }
        Fail(m_origin, QStringLiteral("“%1”应是%2之一。").arg(key, ChoiceNames(choices)));
    }

    void Color(const QString& key, COLORREF& out) const
    {
        if (!Has(key))
            return;
        const QString text = m_json.value(key).toString();
        // The length is tested first, so exactly six characters after the "#" are read as
        // hexadecimal.
        bool ok = text.size() == 7 && text.startsWith('#');
        const uint rgb = ok ? text.mid(1).toUInt(&ok, 16) : 0;
        if (!ok)
            Fail(m_origin, QStringLiteral("“%1”应是#RRGGBB形式的颜色。").arg(key));
        // COLORREF keeps red in its lowest byte while #RRGGBB has it in the highest, so the bytes
        // are taken apart: #1A2B3C becomes RGB(26, 43, 60).
        out = RGB(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    }

    void Font(LOGFONT& out) const
    {
        static const QString kKey = QStringLiteral("font");
        static const QStringList kFontKeys = {QStringLiteral("face"), QStringLiteral("height"), QStringLiteral("weight"),
                                              QStringLiteral("italic")};
        if (!Has(kKey))
            return;
        if (!m_json.value(kKey).isObject())
            Fail(m_origin, QStringLiteral("“font”应是一个对象（%1）。").arg(kFontKeys.join(QStringLiteral("、"))));
        // The font is changed key by key: an object with only a height keeps the face, weight and
        // slant that the part already has.
        const QJsonObject font = m_json.value(kKey).toObject();
        for (auto it = font.begin(); it != font.end(); ++it) {
            if (!kFontKeys.contains(it.key()))
                Fail(m_origin, QStringLiteral("字体的键“%1”未知（可用的键：%2）。").arg(it.key(), kFontKeys.join(QStringLiteral("、"))));
        }
        if (font.contains(QStringLiteral("face"))) {
            const QString face = font.value(QStringLiteral("face")).toString();
            // One place of LF_FACESIZE is left for the terminator. A face that is not text reads
            // as empty and is refused by the same test.
            if (face.isEmpty() || face.size() >= LF_FACESIZE)
                Fail(m_origin, QStringLiteral("字体名称应是1到%1个字符的文字。").arg(LF_FACESIZE - 1));
            out.lfFaceName = face;
        }
        if (font.contains(QStringLiteral("height"))) {
            // The height is a length in the file's own unit, so 3.5 in a file in mm is stored as
            // 35.
            const int height = ToUnits(font.value(QStringLiteral("height")), m_scale, m_origin, QStringLiteral("字高"));
            if (height <= 0 || height > CDesignObject::kMaxFontHeight)
                Fail(m_origin, QStringLiteral("字高应大于0，至多%1（0.1毫米）。").arg(CDesignObject::kMaxFontHeight));
            out.lfHeight = height;
        }
        if (font.contains(QStringLiteral("weight"))) {
            const QJsonValue weight = font.value(QStringLiteral("weight"));
            const double number = weight.toDouble();
            if (!weight.isDouble() || number != std::floor(number) || number < 1 || number > kMaxFontWeight)
                Fail(m_origin, QStringLiteral("字重应是1到%1之间的整数。").arg(kMaxFontWeight));
            out.lfWeight = int(number);
        }
        if (font.contains(QStringLiteral("italic"))) {
            if (!font.value(QStringLiteral("italic")).isBool())
                Fail(m_origin, QStringLiteral("“italic”应是true或false。"));
            out.lfItalic = font.value(QStringLiteral("italic")).toBool() ? 1 : 0;
        }
    }

    // Four lengths of an array key in template units.
    std::array<int, 4> Four(const QString& key, const QString& form) const
    {
        // Box and Ends test for the key before calling this, so a missing key gets its own message
        // and only a wrong shape is reported here.
        const QJsonValue value = m_json.value(key);
        if (!value.isArray() || value.toArray().size() != 4)
            Fail(m_origin, QStringLiteral("“%1”应是四个数：%2。").arg(key, form));
        std::array<int, 4> units{};
        for (int i = 0; i < 4; ++i)
            units[std::size_t(i)] = ToUnits(value.toArray().at(i), m_scale, m_origin, QStringLiteral("“%1”").arg(key));
        return units;
    }

    // The part's box on the page, no smaller than minimum (template units).
    CRect Box(const CSize& minimum) const
    {
        if (!Has(kKeyRect))
            Fail(m_origin, QStringLiteral("缺少位置“rect”：[左, 上, 宽, 高]。"));
        const auto [left, top, width, height] = Four(kKeyRect, QStringLiteral("[左, 上, 宽, 高]"));
        if (width <= 0 || height <= 0)
            Fail(m_origin, QStringLiteral("宽和高应大于0。"));
        // In a file in mm, [10, 20, 50, 8] gives left 100, top 200, right 600 and bottom 280.
        const CRect box(left, top, left + width, top + height);
        // The box may touch the page's edges: a right equal to the page width still passes.
        if (box.left < 0 || box.top < 0 || box.right > m_page.cx || box.bottom > m_page.cy)
            Fail(m_origin, QStringLiteral("位置（左%1，上%2，右%3，下%4）超出了页面（宽%5，高%6），单位0.1毫米。")
                               .arg(box.left)
                               .arg(box.top)
                               .arg(box.right)
                               .arg(box.bottom)
                               .arg(m_page.cx)
                               .arg(m_page.cy));
        if (width < minimum.cx || height < minimum.cy)
            Fail(m_origin, QStringLiteral("宽%1、高%2太小，这种部件至少宽%3、高%4（0.1毫米）。")
                               .arg(width)
                               .arg(height)
                               .arg(minimum.cx)
                               .arg(minimum.cy));
        return box;
    }

    // The two end points of a line on the page.
    CRect Ends() const
    {
        // A line has its own key because its four numbers are two points, not a corner and a size.
        if (!Has(kKeyLine))
            Fail(m_origin, QStringLiteral("缺少端点“line”：[x1, y1, x2, y2]。"));
        const auto [x1, y1, x2, y2] = Four(kKeyLine, QStringLiteral("[x1, y1, x2, y2]"));
        for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
            if (x < 0 || y < 0 || x > m_page.cx || y > m_page.cy)
                Fail(m_origin, QStringLiteral("端点（%1，%2）超出了页面（宽%3，高%4），单位0.1毫米。")
                                   .arg(x)
                                   .arg(y)
                                   .arg(m_page.cx)
                                   .arg(m_page.cy));
        }
        // Only coinciding points are refused, so horizontal and vertical lines, whose rectangle
        // has no height or no width, are accepted.
        if (x1 == x2 && y1 == y2)
            Fail(m_origin, QStringLiteral("直线的两个端点相同。"));
        // The points are stored in the order given, without sorting, so right may be less than
        // left. Sorting them would turn a rising diagonal into a falling one.
        return CRect(x1, y1, x2, y2);
    }

    // A length of the part (caption places) in view units at zoom 1.
    int ViewLength(const QJsonValue& value, const QString& what) const
    {
        // The length has to be a whole number of template units first; only then is it rounded to
        // view units.
        const int units = ToUnits(value, m_scale, m_origin, what);
        return int(std::lround(units * kScreenUnitsPerTemplateUnit));
    }

    const QJsonObject& Json() const { return m_json; }

private:
    // Only a reference, so the PartEntry has to live as long as the reader. BuildPart keeps to
    // this by creating the reader on its stack from the entry it was given.
    const QJsonObject& m_json;
    double m_scale;
    Origin m_origin;
    CSize m_page;
};

// The smallest box of a part in template units: its minimum view size.
CSize MinimumBox(const CDesignObject& part)
{
    // Rounds up, because rounding down could accept a box that is slightly below the part's
    // minimum in view units.
    const auto units = [](int view) { return int(std::ceil(view / kScreenUnitsPerTemplateUnit)); };
    return CSize(units(part.m_nMinWidth), units(part.m_nMinHeight));
}

void ReadLabel(const PartReader& in, CDesignLabel& label)
{
    if (!in.Has(QStringLiteral("text")))
        Fail(in.Where(), QStringLiteral("标签缺少文字“text”。"));
    in.Text(QStringLiteral("text"), label.m_strText);
    // Has to be read before "align", since it selects the table: "center" means 4 for wrapped
    // lines and 12 for a single line.
    in.Bool(QStringLiteral("multiline"), label.m_bMultiLine);
    // Wrapped lines start from the left unless told otherwise.
    if (label.m_bMultiLine)
        label.m_nAlign = kWrappedAligns.front().second;
    in.Choice(QStringLiteral("align"), label.m_bMultiLine ? kWrappedAligns : kSingleLineAligns, label.m_nAlign);
    in.Bool(QStringLiteral("border"), label.m_bBorder);
    in.Bool(QStringLiteral("transparent"), label.m_bTransparent);
    in.Font(label.m_lf);
}

void ReadEdit(const PartReader& in, CDesignEdit& edit)
{
    // A described field holds text unless it says it holds an amount.
    edit.m_bNumeric = 0;
    edit.m_bAmountWords = 0;
    in.Bool(QStringLiteral("numeric"), edit.m_bNumeric);
    in.Bool(QStringLiteral("amountWords"), edit.m_bAmountWords);
    in.Int(QStringLiteral("capitalStyle"), edit.m_nCapitalStyle, 0, kMaxCapitalStyle);
    in.Int(QStringLiteral("decimals"), edit.m_nDecimals, 0, kMaxDecimals);
    in.Choice(QStringLiteral("align"), kSingleLineAligns, edit.m_nHAlign);
    in.Bool(QStringLiteral("readOnly"), edit.m_bReadOnly);
    in.Bool(QStringLiteral("border"), edit.m_bBorder);
    in.Bool(QStringLiteral("fitFont"), edit.m_bFitFont);
    // Bool writes a signed flag while the spare fields are unsigned, so the value goes through a
    // local. Starting from 0 also means that a missing key clears the field.
    std::int32_t flag = 0;
    in.Bool(QStringLiteral("spread"), flag);
    edit.m_dwSpare1 = std::uint32_t(flag);
    // Without this reset a missing "thousands" would take over the value read for "spread".
    flag = 0;
    in.Bool(QStringLiteral("thousands"), flag);
    edit.m_dwSpare2 = std::uint32_t(flag);
    in.Text(QStringLiteral("currency"), edit.m_strSpare1);
    in.Text(QStringLiteral("default"), edit.m_strDefault);
    in.Bool(QStringLiteral("record"), edit.m_bRecord);
    in.Bool(QStringLiteral("multiline"), edit.m_bMultiLine);
    in.Font(edit.m_lf);
    // Tested once both flags are read, so their order in the file does not matter. "amountWords"
    // alone is refused because numeric was set to 0 at the start.
    if (edit.m_bAmountWords && !edit.m_bNumeric)
        Fail(in.Where(), QStringLiteral("金额转换（“amountWords”）只用于数值栏（“numeric”）。"));
}

void ReadDropdown(const PartReader& in, CDesignDropdown& dropdown)
{
    static const QString kList = QStringLiteral("list");
    if (in.Has(kList)) {
        const QJsonValue list = in.Json().value(kList);
        if (!list.isArray())
            Fail(in.Where(), QStringLiteral("“list”应是一行行文字的数组。"));
        QStringList lines;
        for (const QJsonValue& line : list.toArray()) {
            // The lines are stored as one text joined by line breaks, so a break inside an entry
            // would turn it into two entries.
            if (!line.isString() || line.toString().contains('\n'))
                Fail(in.Where(), QStringLiteral("“list”应是一行行文字的数组。"));
            lines << line.toString();
        }
        // Reached only when the key is present: without "list" the part keeps the lines it was
        // created with, while an empty array stores an empty text.
        dropdown.m_strListLines = lines.join(QStringLiteral("\r\n"));
    }
    in.Bool(QStringLiteral("readOnly"), dropdown.m_bReadOnly);
    in.Bool(QStringLiteral("border"), dropdown.m_bBorder);
    in.Bool(QStringLiteral("fitFont"), dropdown.m_bFitFont);
    in.Bool(QStringLiteral("wordWrap"), dropdown.m_bWordWrap);
    in.Choice(QStringLiteral("sort"), kSortOrders, dropdown.m_nSortOrder);
    in.Choice(QStringLiteral("align"), kDropdownAligns, dropdown.m_nHAlign);
    in.Bool(QStringLiteral("record"), dropdown.m_bRecord);
    in.Font(dropdown.m_lf);
}

void ReadDate(const PartReader& in, CDesignDate& date, int width)
{
    static const QString kCaptions = QStringLiteral("captions");
    // The style comes first because it decides below how many captions are expected.
    in.Choice(QStringLiteral("style"), kDateStyles, date.m_nStyle);
    in.Int(QStringLiteral("format"), date.m_nFormat, 0, kMaxDateFormat);
    in.Bool(QStringLiteral("record"), date.m_bRecord);
    in.Bool(QStringLiteral("transparent"), date.m_bTransparent);
    in.Bool(QStringLiteral("picker"), date.m_bShowPicker);
    in.Bool(QStringLiteral("printSwitch"), date.m_bShowSwitch);
    in.Font(date.m_lf);

    // The captions before the right edge: 年 and 月, or one of them.
    const int wanted = date.m_nStyle == CDesignDate::kYearMonthDay ? 2 : date.m_nStyle == CDesignDate::kYear ? 0 : 1;
    const QJsonValue captions = in.Json().value(kCaptions);
    // The year style has no inner caption, so leaving the key out is accepted and sets both
    // offsets to 0 instead of keeping the part's defaults.
    if (wanted == 0 && captions.isUndefined()) {
        date.m_nFirstOffset = date.m_nSecondOffset = 0;
        return;
    }
    if (!captions.isArray() || captions.toArray().size() != wanted)
        Fail(in.Where(), QStringLiteral("“captions”应给出%1个标题框到部件左边的距离（右边框之前的标题）。").arg(wanted));
    // The width arrives in template units and is converted here because ViewLength returns the
    // offsets in view units.
    const int widthView = int(std::lround(width * kScreenUnitsPerTemplateUnit));
    std::vector<int> offsets;
    for (const QJsonValue& offset : captions.toArray()) {
        offsets.push_back(in.ViewLength(offset, QStringLiteral("标题位置")));
        // The first offset is compared with 0 and the second with the first, so the offsets have
        // to rise strictly and stay between the part's left and right edges.
        const int previous = offsets.size() > 1 ? offsets[offsets.size() - 2] : 0;
        if (offsets.back() <= previous || offsets.back() >= widthView)
            Fail(in.Where(), QStringLiteral("标题位置应在部件之内，从左到右排列。"));
    }
    // With a single caption front() and back() are the same element, so both fields receive it.
    date.m_nFirstOffset = offsets.front();
    date.m_nSecondOffset = offsets.back();
}

void ReadAmount(const PartReader& in, CDesignCurrency& amount)
{
    in.Choice(QStringLiteral("highest"), kPlaces, amount.m_nHighest);
    in.Choice(QStringLiteral("lowest"), kPlaces, amount.m_nLowest);
    // Compares the final values, so giving only one of the keys tests it against the part's
    // default for the other. Highest 十 (3) with lowest 元 (2) passes with two columns; 万 (6) for
    // both is refused.
    if (amount.m_nHighest < kMinHighestPlace || amount.m_nLowest > kMaxLowestPlace || amount.m_nHighest <= amount.m_nLowest)
        Fail(in.Where(), QStringLiteral("最高位应在“十”到“十亿”之间，最低位在“分”到“万”之间，且最高位高于最低位。"));
    in.Bool(QStringLiteral("header"), amount.m_bHeader);
    in.Bool(QStringLiteral("sign"), amount.m_bCurrencySign);
    in.Bool(QStringLiteral("readOnly"), amount.m_bReadOnly);
    in.Bool(QStringLiteral("capitalDigits"), amount.m_bCapital);
    in.Color(QStringLiteral("color"), amount.m_crLine);
    in.Bool(QStringLiteral("transparent"), amount.m_bTransparent);
    in.Bool(QStringLiteral("record"), amount.m_bRecord);
    in.Font(amount.m_lf);
}

void ReadPassword(const PartReader& in, CDesignPassword& password)
{
    in.Choice(QStringLiteral("type"), kPasswordTypes, password.m_nPasswordType);
    in.Color(QStringLiteral("color"), password.m_crLine);
    in.Bool(QStringLiteral("transparent"), password.m_bTransparent);
    in.Bool(QStringLiteral("record"), password.m_bRecording);
    in.Font(password.m_lf);
}

// Returns the entry of Kinds() whose name matches. Its type code selects the class in BuildPart
// and its key list the keys allowed there.
const KindInfo& KindOf(const PartReader& in)
{
    const QJsonValue kind = in.Json().value(kKeyKind);
    if (kind.isUndefined())
        Fail(in.Where(), QStringLiteral("缺少类型“kind”（可用的类型：%1）。").arg(KindNames()));
    for (const KindInfo& info : Kinds()) {
        if (kind.isString() && info.name == kind.toString())
            return info;
    }
    // Goes through QVariant so that a kind written as a number, such as 5, also appears in the
    // message as text.
    Fail(in.Where(), QStringLiteral("类型“%1”未知（可用的类型：%2）。").arg(kind.toVariant().toString(), KindNames()));
}

std::unique_ptr<CDesignObject> BuildPart(const PartEntry& entry, const CSize& page)
{
    const PartReader in(entry, page);
    const KindInfo& kind = KindOf(in);
    // Done before anything is read: the readers pass over missing keys silently, so a misspelt key
    // would otherwise go unnoticed and leave a default in place.
    for (auto it = entry.json.begin(); it != entry.json.end(); ++it) {
        if (!kCommonPartKeys.contains(it.key()) && !kind.keys.contains(it.key()))
            Fail(in.Where(), QStringLiteral("未知的键“%1”（%2部件可用的键：%3）。")
                                 .arg(it.key(), kind.name, (kCommonPartKeys + kind.keys).join(QStringLiteral("、"))));
    }

    // The part starts with the defaults of its kind, which the readers then overwrite. The
    // static_casts in the switch rely on this call giving the class that belongs to the type code.
    std::unique_ptr<CDesignObject> part = CreateDesignObject(kind.type);
    part->m_strName = entry.name;
    in.Bool(QStringLiteral("print"), part->m_bPrint);
    in.Bool(QStringLiteral("locked"), part->m_bLocked);
    // Read for every kind without a further test, because the key check above has already refused
    // "link" on kinds that do not list it.
    in.Text(kKeyLink, part->m_strDataLink);

    // Needs the created part, whose own fields hold the minimum size. A line has no minimum box
    // and is read by its end points instead.
    const CRect where = kind.type == kKindLine ? in.Ends() : in.Box(MinimumBox(*part));
    switch (kind.type) {
    case kKindLabel:
        ReadLabel(in, static_cast<CDesignLabel&>(*part));
        break;
    case kKindEdit:
        ReadEdit(in, static_cast<CDesignEdit&>(*part));
        break;
    case kKindDropdown:
        ReadDropdown(in, static_cast<CDesignDropdown&>(*part));
        break;
    case kKindDate:
        // The width is passed on because the caption offsets have to lie within the part, whose
        // rectangles are set only after the switch.
        ReadDate(in, static_cast<CDesignDate&>(*part), where.Width());
        break;
    case kKindCurrency:
        ReadAmount(in, static_cast<CDesignCurrency&>(*part));
        break;
    case kKindRect:
        in.Int(QStringLiteral("lineWidth"), static_cast<CDesignRect&>(*part).m_nLineWidth, 1, kMaxLineWidth);
        in.Color(QStringLiteral("color"), static_cast<CDesignRect&>(*part).m_crLine);
        break;
    case kKindLine:
        in.Int(QStringLiteral("lineWidth"), static_cast<CDesignLine&>(*part).m_nLineWidth, 1, kMaxLineWidth);
        in.Color(QStringLiteral("color"), static_cast<CDesignLine&>(*part).m_crLine);
        break;
    case kKindSeal:
        in.Color(QStringLiteral("color"), static_cast<CDesignSeal&>(*part).m_crColour);
        break;
    case kKindPassword:
        ReadPassword(in, static_cast<CDesignPassword&>(*part));
        break;
    // Not reached for the codes in Kinds(), each of which has a case above; a kind added there
    // needs a case here for its own keys to be read.
    default:
        break;
    }

    // Both rectangles as reading the stored template gives them.
    part->m_rcTemplate = where;
    const ScreenRounding rounding = part->GetScreenRounding();
    // Each edge is converted by itself instead of adding a converted width, so two parts that
    // share an edge on the page and round alike also share it on the screen.
    part->m_rcScreen = CRect(CDesignObject::TemplateToScreen(where.left, rounding),
                             CDesignObject::TemplateToScreen(where.top, rounding),
                             CDesignObject::TemplateToScreen(where.right, rounding),
                             CDesignObject::TemplateToScreen(where.bottom, rounding));
    part->RepositionChild();
    return part;
}

// A formula may name only parts of the template: with every part's name put
// in as a number, it must parse and evaluate without an unknown name.
void CheckLink(const CDesignObject& part, const QStringList& names, const QString& file)
{
    // A dropdown's link is not checked as a formula, and an empty link has nothing to check.
    if (part.m_strDataLink.isEmpty() || part.m_nType == kKindDropdown)
        return;
    // The names are replaced in a copy; the part keeps its link as written.
    QString formula = part.m_strDataLink;
    for (const QString& name : names)
        ReplaceNameInExpression(formula, name, QStringLiteral("1"));
    // With parts a and b, "a + b" becomes "1 + 1" and passes, while "a + c" still holds a name and
    // is refused. Other evaluation results are let through, since putting 1 for each name can make
    // a sound formula fail, as in a / (b - c).
    CExpression expression;
    double value = 0;
    if (expression.SetExpression(formula) != CExpression::kParsed ||
        expression.Evaluate(value) == CExpression::evalNoVariable)
        Fail(Origin{file, part.m_strName},
             QStringLiteral("公式“%1”只能引用本模板中的部件名称。").arg(part.m_strDataLink));
}

// The template's attributes from the merged top level.
void ReadAttributes(const Merged& merged, CFormDoc& doc)
{
    // Names the file that wrote the key, which may be a base and not the description being built.
    const auto fileOf = [&](const QString& key) { return Origin{merged.top.value(key).file, QString()}; };
    const auto flag = [&](const QString& key, std::int32_t& out) {
        if (!merged.top.contains(key))
            return;
        if (!merged.top[key].value.isBool())
            Fail(fileOf(key), QStringLiteral("“%1”应是true或false。").arg(key));
        out = merged.top[key].value.toBool() ? 1 : 0;
    };
    const auto integer = [&](const QString& key, std::int32_t& out, int max) {
        if (!merged.top.contains(key))
            return;
        // The default of -1 lies outside the range, so a value that is not a number fails the
        // range test as well as the type test.
        const double number = merged.top[key].value.toDouble(-1);
        if (!merged.top[key].value.isDouble() || number != std::floor(number) || number < 0 || number > max)
            Fail(fileOf(key), QStringLiteral("“%1”应是0到%2之间的整数。").arg(key).arg(max));
        out = std::int32_t(number);
    };

    flag(kKeyCheque, doc.m_bCheque);
    // The largest 32-bit integer is exact in a double, so the limit holds precisely and the cast
    // afterwards cannot overflow.
    integer(kKeyBillType, doc.m_nBillType, std::numeric_limits<std::int32_t>::max());
    integer(kKeyDeviceType, doc.m_nDeviceBusinessType, kMaxDeviceBusinessType);
    if (merged.top.contains(kKeyZoom)) {
        const QJsonValue zoom = merged.top[kKeyZoom].value;
        // Both bounds are allowed. 0 is a real setting, the whole page, and does not mean that the
        // zoom is missing.
        if (!zoom.isDouble() || zoom.toDouble() < 0 || zoom.toDouble() > kMaxZoom)
            Fail(fileOf(kKeyZoom), QStringLiteral("“zoom”应是0到%1之间的数（1为100%，0为整页）。").arg(kMaxZoom));
        doc.m_dZoom = zoom.toDouble();
    }
    if (merged.top.contains(kKeyFeed)) {
        // A value that is not text reads as an empty string, matches no feed name and is refused
        // below.
        const QString feed = merged.top[kKeyFeed].value.toString();
        const auto found = std::find_if(kFeeds.begin(), kFeeds.end(), [&](const auto& c) { return c.first == feed; });
        if (found == kFeeds.end())
            Fail(fileOf(kKeyFeed), QStringLiteral("“feed”应是%1之一。").arg(ChoiceNames(kFeeds)));
        doc.m_nFeedDirection = found->second;
    }
}

CSize ReadPage(const Merged& merged, const QString& file)
{
    // A page may come from a base at some level of the chain. If none gives one, the fault is put
    // on the starting file; a page with a wrong value is put on the file that wrote it.
    if (!merged.top.contains(kKeyPage))
        Fail(Origin{file, QString()}, QStringLiteral("缺少页面大小“page”：[宽, 高]。"));
    const TopValue& page = merged.top[kKeyPage];
    const Origin origin{page.file, QString()};
    if (!page.value.isArray() || page.value.toArray().size() != 2)
        Fail(origin, QStringLiteral("“page”应是两个数：[宽, 高]。"));
    // Uses the scale stored with the page, so a size inherited from a base in 0.1mm is read
    // correctly under a description in mm.
    const int width = ToUnits(page.value.toArray().at(0), page.scale, origin, QStringLiteral("页宽"));
    const int height = ToUnits(page.value.toArray().at(1), page.scale, origin, QStringLiteral("页高"));
    if (width <= 0 || height <= 0)
        Fail(origin, QStringLiteral("页宽和页高应大于0。"));
    return CSize(width, height);
}

void BuildInto(const QString& root, const QString& relativePath, CFormDoc& doc)
{
    // The starting path passes the same test as a base, so it too has to be relative and stay
    // below the root.
    const Merged merged = LoadMerged(root, BelowRoot(relativePath, Origin{relativePath, QString()}), {});
    const CSize page = ReadPage(merged, relativePath);
    // Counts the parts after merging, so a file may consist of removals only as long as something
    // of its base is left.
    if (merged.parts.empty())
        Fail(Origin{relativePath, QString()}, QStringLiteral("模板没有部件（“parts”）。"));

    doc.m_nPageWidth = page.cx;
    doc.m_nPageHeight = page.cy;
    ReadAttributes(merged, doc);
    QStringList names;
    for (const PartEntry& entry : merged.parts) {
        doc.InsertObject(BuildPart(entry, page));
        names << entry.name;
    }
    // Needs a second loop because a formula may name a part that comes later in the list. The
    // lookup finds each part, since all were inserted above under these names and merging leaves
    // each name once. The entry supplies the file for the message.
    for (const PartEntry& entry : merged.parts)
        CheckLink(*doc.FindObject(entry.name), names, entry.file);
    doc.ClearSelection();
}

// An empty template with every attribute at its default, also those the
// template's own reset keeps.
void Reset(CFormDoc& doc)
{
    // Runs at the start of Build and again after a fault, so what a document held before, or a
    // half-finished build, does not mix with the result.
    doc.DeleteContents();
    doc.m_bAllowBookkeeping = 0;
    doc.m_nAmountReminder = 0;
    doc.m_nBillType = 0;
    doc.m_nDeviceBusinessType = 0;
    doc.m_strProperties.clear();
}

} // namespace

bool TemplateDescription::Build(const QString& root, const QString& relativePath, CFormDoc& doc, QString* error)
{
    // The document is emptied before the description is read, so its former content is gone even
    // if the build then fails.
    Reset(doc);
    try {
        BuildInto(root, relativePath, doc);
        return true;
    } catch (const DescriptionFault& fault) {
        // Drops the parts and attributes set before the fault: after a failure the document is
        // empty, not partly built.
        Reset(doc);
        if (error)
            *error = fault.message;
        return false;
    }
}
