// The models behind the dialogs hold rows and values: no *Model header reaches
// a Qt Widgets header (through the program's own headers too) or names a
// widget class of the program, and no *Model source shows a message or runs a
// dialog. The sources are read from the checkout itself.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kRoot = QStringLiteral(VELLIX_SOURCE_DIR);
// Top folders that hold no program source.
const QStringList kNotProgram = {"tests", "bench", "fuzz", "outside", "docs", "resources", "scripts"};

// Models that still show messages or hold a window; the list only shrinks.
const QStringList kNotYetWindowFree = {
    "designer/NewTemplateModels.cpp",
    "designer/NewTemplateModels.h",
    "designer/TemplateAttrModel.h",
    "mail/CFeedbackModel.cpp",
    "view/CShortBarDlgModel.cpp",
    "view/CShortBarDlgModel.h",
};

QString Read(const QString& relative)
{
    QFile file(kRoot + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The text without its comments, so that a comment naming a call is no call.
QString WithoutComments(QString text)
{
    static const QRegularExpression block(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression line(QStringLiteral("//[^\\n]*"));
    return text.remove(block).remove(line);
}

QStringList ProgramSources()
{
    QStringList out;
    QDirIterator it(kRoot, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(kRoot).relativeFilePath(it.next());
        const QString top = relative.section(QLatin1Char('/'), 0, 0);
        if (!relative.contains(QLatin1Char('/')) || top.startsWith(QLatin1String("build")) || top.startsWith(QLatin1Char('.')) ||
            kNotProgram.contains(top))
            continue;
        out << relative;
    }
    out.sort();
    return out;
}

bool IsModelFile(const QString& relative)
{
    const QString base = QFileInfo(relative).completeBaseName();
    return base.endsWith(QLatin1String("Model")) || base.endsWith(QLatin1String("Models"));
}

QSet<QString> QtWidgetsHeaders()
{
    const QStringList names =
        QDir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets")).entryList(QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

struct Include {
    QString name;
    bool project = false;  // "folder/File.h" rather than <File>
};

QList<Include> Includes(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"),
                                       QRegularExpression::MultilineOption);
    QList<Include> out;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out << Include{m.captured(2), m.captured(1) == QLatin1String("\"")};
    }
    return out;
}

bool IsWidgetHeader(const QString& name, const QSet<QString>& widgets)
{
    return name.startsWith(QLatin1String("QtWidgets")) || widgets.contains(name);
}

// Classes of the program that are windows: derived from a Qt Widgets class or
// from another such class of the program.
QSet<QString> WidgetClasses(const QStringList& sources, const QSet<QString>& widgets)
{
    static const QRegularExpression decl(QStringLiteral("class\\s+(\\w+)\\s*(?:final\\s*)?:([^{;]+)\\{"));
    QHash<QString, QStringList> bases;
    for (const QString& file : sources) {
        if (!file.endsWith(QLatin1String(".h")))
            continue;
        for (auto it = decl.globalMatch(WithoutComments(Read(file))); it.hasNext();) {
            const auto m = it.next();
            QStringList names;
            for (const QString& base : m.captured(2).split(QLatin1Char(',')))
                names << base.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), -1);
            bases[m.captured(1)] = names;
        }
    }
    QSet<QString> out;
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = bases.cbegin(); it != bases.cend(); ++it) {
            if (out.contains(it.key()))
                continue;
            for (const QString& base : it.value()) {
                if (out.contains(base) || (base.startsWith(QLatin1Char('Q')) && widgets.contains(base))) {
                    out.insert(it.key());
                    grew = true;
                    break;
                }
            }
        }
    }
    return out;
}

// The include chain from a header's text to a Qt Widgets header, if any.
std::optional<QString> WidgetReach(const QString& text, const QSet<QString>& widgets)
{
    struct Step {
        QString file;
        QString chain;
    };
    QList<Step> queue;
    QSet<QString> seen;
    const auto expand = [&](const QString& body, const QString& chain) -> std::optional<QString> {
        for (const Include& inc : Includes(body)) {
            if (!inc.project) {
                if (IsWidgetHeader(inc.name, widgets))
                    return chain + QStringLiteral(" <%1>").arg(inc.name);
                continue;
            }
            if (!seen.contains(inc.name) && QFileInfo::exists(kRoot + QLatin1Char('/') + inc.name)) {
                seen.insert(inc.name);
                queue << Step{inc.name, chain + QStringLiteral(" \"%1\"").arg(inc.name)};
            }
        }
        return std::nullopt;
    };
    if (auto found = expand(text, QString()))
        return found;
    while (!queue.isEmpty()) {
        const Step step = queue.takeFirst();
        if (auto found = expand(Read(step.file), step.chain))
            return found;
    }
    return std::nullopt;
}

// What is wrong with one model file, given its text.
QStringList Problems(const QString& relative, const QString& text, const QSet<QString>& widgets,
                     const QSet<QString>& widgetClasses)
{
    QStringList out;
    const QString code = WithoutComments(text);
    static const QRegularExpression message(
        QStringLiteral("\\b(ShowMessage|RunModal|AfxMessageBox)\\s*\\(|\\bQMessageBox\\b|\\bQInputDialog\\b"));
    if (const auto m = message.match(code); m.hasMatch())
        out << QStringLiteral("shows a message: %1").arg(m.captured(0));
    if (!relative.endsWith(QLatin1String(".h")))
        return out;
    if (const auto chain = WidgetReach(text, widgets))
        out << QStringLiteral("reaches a widget header:%1").arg(*chain);
    static const QRegularExpression word(QStringLiteral("\\b[A-Z]\\w+\\b"));
    QSet<QString> named;
    for (auto it = word.globalMatch(code); it.hasNext();) {
        const QString name = it.next().captured(0);
        const bool window = widgetClasses.contains(name) || (name.startsWith(QLatin1Char('Q')) && widgets.contains(name));
        if (window && !named.contains(name)) {
            named.insert(name);
            out << QStringLiteral("names the window class %1").arg(name);
        }
    }
    return out;
}

} // namespace

TEST(DialogModels, TheCheckFindsWidgetsAndMessages)
{
    const QSet<QString> widgets = QtWidgetsHeaders();
    ASSERT_TRUE(widgets.contains("QWidget"));
    const QSet<QString> classes = WidgetClasses(ProgramSources(), widgets);
    // Derived from QWidget, and from a window class of the program in turn.
    ASSERT_TRUE(classes.contains("CGridlet2000"));
    ASSERT_TRUE(classes.contains("CChequeBookDlg"));
    ASSERT_FALSE(classes.contains("GridCells"));

    const struct {
        const char* file;
        const char* text;
        bool wrong;
    } cases[] = {
        {"records/AModel.h", "#include \"controls/grid/GridCells.h\"\nclass GridCells;\n", false},
        {"records/AModel.h", "#include \"controls/CGridlet2000.h\"\n", true},
        {"records/AModel.h", "#include <QtWidgets/QLabel>\n", true},
        {"records/AModel.h", "#include <QDialog>\n", true},
        {"records/AModel.h", "class CGridlet2000;\nclass AModel { CGridlet2000& m_grid; };\n", true},
        {"records/AModel.h", "class QWidget;\nvoid F(QWidget* parent);\n", true},
        {"records/AModel.cpp", "void F() { ShowMessage(QStringLiteral(\"x\")); }\n", true},
        {"records/AModel.cpp", "int F(QDialog& d) { return RunModal (d); }\n", true},
        {"records/AModel.cpp", "// Says why instead of ShowMessage(...).\nint F() { return 0; }\n", false},
        {"records/AModel.cpp", "#include \"controls/CGridlet2000.h\"\n", false},  // a source may fill a window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(!Problems(c.file, QString::fromUtf8(c.text), widgets, classes).isEmpty(), c.wrong);
    }
}

TEST(DialogModels, HoldNoWidgetAndShowNoMessage)
{
    const QStringList sources = ProgramSources();
    const QSet<QString> widgets = QtWidgetsHeaders();
    const QSet<QString> classes = WidgetClasses(sources, widgets);
    QStringList models;
    for (const QString& file : sources) {
        if (IsModelFile(file))
            models << file;
    }
    // The checkout is the one that was built: its models are there.
    ASSERT_TRUE(models.contains("records/CBillQueryModel.h"));
    ASSERT_TRUE(models.contains("chequebook/CChequeBookModel.cpp"));
    for (const QString& file : models) {
        const QStringList problems = Problems(file, Read(file), widgets, classes);
        if (kNotYetWindowFree.contains(file))
            EXPECT_FALSE(problems.isEmpty()) << file.toStdString() << " is window-free now: take it off the list";
        else
            EXPECT_TRUE(problems.isEmpty()) << file.toStdString() << ": " << problems.join("; ").toStdString();
    }
    for (const QString& file : kNotYetWindowFree)
        EXPECT_TRUE(models.contains(file)) << file.toStdString() << " is gone: take it off the list";
}
