#pragma once
// What the new-template windows collect and check, without their windows:
// the name of a new template, the default name the sheet offers, the size
// page's centimetre texts, the list of models and the switches of the new
// cheque dialog. The commands that create the file read the results.

#include "platform/Geometry.h"

#include <QString>
#include <QStringList>

#include <optional>

class CTemplateTree;

namespace NewTemplate {

// Both windows show their refusals under this caption.
inline const QString kCaption = QStringLiteral("新建票据");
inline const QString kMsgIllegalName = QStringLiteral("非法字符，请重新输入！");
inline const QString kMsgEmptyName = QStringLiteral("票据名不能为空，请重新输入！");
inline const QString kMsgExistingName = QStringLiteral("已有该票据，请重新输入！");
inline const QString kMsgBadMeasure = QStringLiteral("不是有效的度量单位！");
// The model list's first entry: a blank bill of the typed size.
inline const QString kNoModel = QStringLiteral("(无模板)");
inline const QString kTemplateSuffix = QStringLiteral(".che");
// The account set's two template folders a new name must be new in.
inline const QString kBillFolderName = QStringLiteral("票据");
inline const QString kChequeFolderName = QStringLiteral("支票");

// True when a template file of that name (letter case ignored) lies anywhere
// below the current account set's folder 票据 or 支票.
bool TemplateNameExists(const QString& name);
// The first failed check of a new template's name, in order (a full stop or
// a folder separator, empty, already in one of the template folders); empty
// when it passes.
QString NameError(const QString& name);
// The same, shown as a message box with the caption "新建票据"; true when it passed.
bool CheckName(const QString& name);

// The first "票据N" (N = 0, 1, ...) that is no template name yet. The search
// ends after kMaxDefaultNames tries (the set cannot hold that many
// templates); then the name is left empty for the user to type.
inline constexpr int kMaxDefaultNames = 100000;
QString DefaultName();

// A measure text of the size page: cut before "厘米", then a number text
// (IsNumericText; empty passes as 0). The number, or nothing when invalid.
std::optional<double> ParseCentimetres(const QString& text);

// The model list of the new-bill sheet: "(无模板)" first, then every
// template the tree shows (none without a tree).
QStringList ModelList(const CTemplateTree* tree);
// True when the chosen model means a blank bill.
inline bool IsNoModel(const QString& model) { return model.isEmpty() || model == kNoModel; }

// The sheet's "新建" page: the name and the size in centimetres.
class NewBillPage {
public:
    static constexpr double kStartWidth = 15.0;
    static constexpr double kStartHeight = 8.0;
    static constexpr double kMaxMeasure = 1000.0;
    static constexpr double kMeasureStep = 0.1;
    static constexpr int kMeasureDecimals = 2;

    // The page's OK: the name check, then both measure texts. On success the
    // members hold the results and the result is empty, else it is the
    // message to show (caption: kCaption for the name, the program's title
    // for a measure) and nothing changes.
    struct Refusal {
        QString text;
        bool nameCheck = false;
    };
    std::optional<Refusal> Apply(const QString& name, const QString& widthText, const QString& heightText);

    QString m_strName;
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
};

// The switches of the new cheque dialog and the starting layout they choose.
class NewChequeChoice {
public:
    // The currency combo's items, in this order.
    static QStringList CurrencyItems();

    // "新版支票" checked: "要求支票密码" is unchecked and disabled; unchecked:
    // it is enabled again and keeps its state.
    void SetNewStyle(bool on);
    bool PasswordEnabled() const { return !m_bNewStyle; }

    // The starting layout's file name in the program folder.
    QString LayoutFileName() const;
    // Where the new cheque's title label and password field go, as template
    // rectangles (0.1 mm) of this stub setting.
    CRect TitleRect() const;
    CRect PasswordRect() const;

    QString m_strName;
    int m_nCurrency = -1;
    bool m_bPassword = false;
    bool m_bStub = false;
    bool m_bCheckComplete = false;
    bool m_bNewStyle = false;
};

// The starting layout files, by (new style, stub).
QString ChequeLayoutFileName(bool newStyle, bool stub);
// The layouts without a stub lie this far (0.1 mm) further left.
inline constexpr int kStubWidth = 560;

} // namespace NewTemplate
