/*
 * Runs the two commands that make a template. OnNewCheque and OnNewBill check the design right,
 * run their window and hand its result to CreateCheque or CreateBill. Both of these find the
 * folder and a free path first, then save the open bill, put a file at the path, add its tree
 * item, open it and switch to design mode. The order matters: a missing folder or a taken name
 * leaves the open bill alone, and the tree item appears once the file exists. One command object,
 * held by Registered(), serves the router.
 */
#include "designer/CNewTemplateCommands.h"

#include "core/Paths.h"
#include "core/Scaling.h"
#include "designer/CNewCheque.h"
#include "designer/CNewCheque_Modal.h"
#include "designer/CNewCheque_New.h"
#include "designer/CNewChequeDlg.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignLabel.h"
#include "model/CDesignPassword.h"
#include "platform/Messages.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CTemplateTree.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"
#include "view/TemplateTreeWalk.h"
#include "view/ViewModeRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <memory>

using namespace NewTemplate;

namespace {

std::unique_ptr<CNewTemplateCommands>& Registered()
{
    static std::unique_ptr<CNewTemplateCommands> commands;
    return commands;
}

// Template units to screen units at zoom 1.
constexpr double kScreenPerTemplateUnit = 0.4;
// The cheque's title label and password field.
constexpr int kTitleFontPoints = 18;
constexpr int kTitleFontWeight = 900;
constexpr int kPasswordFontPoints = 11;
// The name of the amount box whose currency sign the dialog chooses.
const QString kAmountBoxName = QStringLiteral("金额明细");
constexpr int kCentimetreUnits = 100;   // 0.1 mm per cm

bool HasDesignRight()
{
    if (HasRight(RIGHT_TEMPLATE_DESIGN))
        return true;
    ShowMessage(kMsgNoDesignRight, QString(), MB_OK);
    return false;
}

// Null when there is no main frame or it has no tree; the Create methods then stop without a
// message.
CTemplateTree* Tree()
{
    IMainFrameBars* bars = MainFrameBars();
    return bars ? bars->TemplateTree() : nullptr;
}

bool IsBelow(const CTemplateTree& tree, QTreeWidgetItem* item, const QTreeWidgetItem* top)
{
    return item && top && tree.GetTopAncestor(item) == top;
}

// Where a new template goes: the folder item of the tree and its folder.
struct Target {
    QTreeWidgetItem* folderItem = nullptr;
    QString folder;
};

// The selected folder, or the folder of the selected template, when the
// selection lies under the tree's top folder "支票"; else that top folder.
// The tree shows only that branch, so a bill goes there too.
std::optional<Target> TargetFolder(CTemplateTree& tree)
{
    QTreeWidgetItem* top = tree.FindTopItem(kTemplateFolderName);
    if (!top)
        return std::nullopt;
    QTreeWidgetItem* selected = tree.SelectedItem();
    Target target;
    if (IsBelow(tree, selected, top)) {
        target.folderItem = tree.IsFolder(selected) ? selected : selected->parent();
    }
    if (!target.folderItem)
        target.folderItem = top;
    target.folder = tree.GetItemPath(target.folderItem);
    // The tree may show a folder that is gone from the disk; that ends the command silently, as a
    // missing top folder does.
    if (target.folder.isEmpty() || !QFileInfo(target.folder).isDir())
        return std::nullopt;
    return target;
}

// A file of that name in the chosen folder stops the command with the
// window's own refusal (the windows look only at the top folders' trees).
bool IsNewPath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    ShowMessage(kMsgExistingName, kCaption, MB_ICONERROR);
    return false;
}

// The copy of a template file to a path that must not exist yet.
bool CopyTemplate(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite, so an existing target makes it fail instead of losing a
    // template.
    if (QFile::copy(from, to))
        return true;
    ShowMessage(kMsgCreateFailed.arg(QDir::toNativeSeparators(to)), kCaption, MB_ICONERROR);
    return false;
}

// The tree item of the new file, in the tree's order of texts.
void InsertTreeItem(CTemplateTree& tree, QTreeWidgetItem* folderItem, const QString& path)
{
    // Finds the first child that sorts after the new text; the children must already be in order.
    // With children A and C, a new B stops at C, so index is 1 and after is A. An equal text does
    // not stop the search, so the new item goes behind it.
    const QString text = TemplateItemText(path);
    QTreeWidgetItem* before = nullptr;
    for (int i = 0; i < folderItem->childCount(); ++i) {
        if (TemplateTextLess(text, folderItem->child(i)->text(0))) {
            before = folderItem->child(i);
            break;
        }
    }
    const int index = before ? folderItem->indexOfChild(before) : folderItem->childCount();
    QTreeWidgetItem* after = index > 0 ? folderItem->child(index - 1) : nullptr;
    QTreeWidgetItem* item =
        tree.InsertFileItem(path, CTemplateTree::IMAGE_PAGE, CTemplateTree::IMAGE_PAGE_FOLDED, folderItem, after);
    // At index 0 there is no item to insert after, so the tree may have put the new one elsewhere;
    // it is then taken out and put in front.
    if (index == 0 && item && folderItem->indexOfChild(item) != 0) {
        folderItem->removeChild(item);
        folderItem->insertChild(0, item);
    }
}

// The open bill goes into its file before a new one is made from or beside it.
void SaveOpenTemplate(bool rememberAsLast)
{
    CChequeView* view = GetChequeView();
    if (!view)
        return;
    CChequeDoc& doc = view->GetDocument();
    // The path is compared in lower case, so the suffix may be written either way. A document
    // without a path yet is skipped.
    if (!doc.GetPathName().toLower().contains(kTemplateSuffix))
        return;
    doc.SaveOpenBill();
    if (rememberAsLast)
        doc.SaveRecentFile();
}

// The new template stands open in design mode, on the first mode tab.
void FinishInDesignMode()
{
    if (CChequeView* view = GetChequeView()) {
        // SetViewMode() takes no argument, so the mode has to be in the field before the call.
        view->m_nViewMode = kModeDesign;
        view->SetViewMode();
    }
    if (IMainFrameBars* bars = MainFrameBars())
        bars->SelectModeTab(kModeDesign);
    g_bTemplateListChanged = true;
}

CRect ScreenRect(const CRect& templateRect)
{
    return ScaleRect(templateRect.left, templateRect.top, templateRect.right, templateRect.bottom,
                     kScreenPerTemplateUnit);
}

} // namespace

// True says that the id belongs here, even if the user cancelled or the creation failed.
bool CNewTemplateCommands::OnCommand(int id)
{
    switch (id) {
    case Cmd::ID_NEW_CHEQUE:
        OnNewCheque();
        return true;
    case Cmd::ID_NEW_BILL:
        OnNewBill();
        return true;
    default:
        return false;
    }
}

bool CNewTemplateCommands::QueryCommand(int id, CommandState& state) const
{
    if (id != Cmd::ID_NEW_CHEQUE && id != Cmd::ID_NEW_BILL)
        return false;
    // The state does not depend on the design right; that is asked when the command runs.
    state = {true, false};
    return true;
}

void CNewTemplateCommands::OnNewCheque()
{
    if (!HasDesignRight())
        return;
    NewChequeChoice choice;
    choice.m_bCheckComplete = false;
    choice.m_nCurrency = 0;
    choice.m_bPassword = false;
    choice.m_bStub = true;
    choice.m_bNewStyle = false;
    CNewChequeDlg dialog(choice);
    if (RunModal(dialog) != IDOK)
        return;
    CreateCheque(choice);
}

bool CNewTemplateCommands::CreateCheque(const NewChequeChoice& choice)
{
    const QString layout = GetAppFolder() + QLatin1Char('/') + choice.LayoutFileName();
    if (!FileExists(layout)) {
        ShowMessage(kMsgLayoutMissing, QString(), MB_OK);
        return false;
    }
    CTemplateTree* tree = Tree();
    CChequeView* view = GetChequeView();
    if (!tree || !view)
        return false;
    const std::optional<Target> target = TargetFolder(*tree);
    if (!target)
        return false;
    const QString name = choice.m_strName.trimmed();
    const QString path = target->folder + QLatin1Char('/') + name + kTemplateSuffix;
    if (!IsNewPath(path))
        return false;

    // The folder and the path have passed, so the open bill is saved now. It is not entered as the
    // recent file, unlike in CreateBill.
    SaveOpenTemplate(false);
    if (!CopyTemplate(layout, path))
        return false;
    InsertTreeItem(*tree, target->folderItem, path);
    // Tree() found a tree through MainFrameBars(), so the pointer is not tested again.
    if (!MainFrameBars()->OpenBill(path))
        return false;

    // Fetched after OpenBill, so that the changes below go to the new bill and not to the one open
    // before.
    CChequeDoc& doc = view->GetDocument();
    CFormDoc& form = doc.GetFormDoc();
    form.m_bCheckComplete = choice.m_bCheckComplete ? 1 : 0;
    form.m_bCheque = 1;

    // The parts keep the table's places exactly; their screen places follow.
    const CRect titleRect = choice.TitleRect();
    auto title = std::make_unique<CDesignLabel>(ScreenRect(titleRect));
    title->m_rcTemplate = titleRect;
    title->m_strText = name;
    title->m_lf.lfHeight = Times4(kTitleFontPoints);
    title->m_lf.lfWeight = kTitleFontWeight;
    title->RepositionChild();
    form.InsertObject(std::move(title), -1);
    if (choice.m_bPassword) {
        const CRect passwordRect = choice.PasswordRect();
        auto password = std::make_unique<CDesignPassword>(ScreenRect(passwordRect));
        password->m_rcTemplate = passwordRect;
        password->m_lf.lfHeight = Times4(kPasswordFontPoints);
        password->RepositionChild();
        form.InsertObject(std::move(password), -1);
    }
    // The cast gives null both when no object has that name and when it is of another type; the
    // currency choice then has no effect.
    if (auto* amount = dynamic_cast<CDesignCurrency*>(form.FindObject(kAmountBoxName))) {
        amount->m_nSpare3 = choice.m_nCurrency;
        amount->RepositionChild();
    }
    // The file is still the bare copy of the layout; the changes above are in memory until the
    // bill is saved, so it must count as modified.
    doc.SetModifiedFlag();
    FinishInDesignMode();
    return true;
}

void CNewTemplateCommands::OnNewBill()
{
    if (!HasDesignRight())
        return;
    CNewCheque sheet(QStringLiteral("新建"));
    // Both the dialog result and the sheet's own confirmation are needed before the pages' values
    // count.
    if (RunModal(sheet) != IDOK || !sheet.IsConfirmed())
        return;
    CreateBill(sheet.NewPage().m_model.m_strName, sheet.NewPage().m_model.m_dWidth,
               sheet.NewPage().m_model.m_dHeight, sheet.ModalPage().m_strModel);
}

// Makes the file either by copying a model or by saving a cleared document of the given size, then
// treats both alike. The typed size has no effect when a model is copied.
bool CNewTemplateCommands::CreateBill(const QString& name, double widthCm, double heightCm, const QString& model)
{
    const bool blank = IsNoModel(model);
    // Centimetres to template units, cut toward zero.
    const int width = int(std::trunc(widthCm * kCentimetreUnits));
    const int height = int(std::trunc(heightCm * kCentimetreUnits));
    // Tested after the cut: 0.009 cm is 0.9 units, becomes 0 and is refused, while 0.01 cm passes
    // as 1.
    if (blank && (width == 0 || height == 0)) {
        ShowMessage(kMsgZeroSize, kCaption, MB_ICONERROR);
        return false;
    }
    CTemplateTree* tree = Tree();
    CChequeView* view = GetChequeView();
    if (!tree || !view)
        return false;
    const std::optional<Target> target = TargetFolder(*tree);
    if (!target)
        return false;
    const QString path = target->folder + QLatin1Char('/') + name + kTemplateSuffix;
    if (!IsNewPath(path))
        return false;

    // Saved before the copy, because the model may be the open bill itself; its file then has the
    // latest changes.
    SaveOpenTemplate(true);
    if (!blank) {
        const QTreeWidgetItem* modelItem = tree->FindItemByText(model);
        const QString modelPath = modelItem ? tree->GetItemPath(modelItem) : QString();
        if (modelPath.isEmpty() || !FileExists(modelPath)) {
            ShowMessage(kMsgModelMissing.arg(model), kCaption, MB_ICONERROR);
            return false;
        }
        if (!CopyTemplate(modelPath, path))
            return false;
    } else {
        // The new file comes from the view's document: it is cleared, sized and saved under path,
        // then opened again below like a copied one.
        MainFrameBars()->NewBill();
        CChequeDoc& doc = view->GetDocument();
        CFormDoc& form = doc.GetFormDoc();
        form.DeleteContents();
        form.m_nPageWidth = width;
        form.m_nPageHeight = height;
        form.m_dZoom = 1.0;
        // A failed write has told the user and left no file.
        if (!doc.OnSaveDocument(path))
            return false;
        doc.SaveRecentFile();
        CreateRecordTables(path);
    }
    InsertTreeItem(*tree, target->folderItem, path);
    if (!MainFrameBars()->OpenBill(path))
        return false;

    CChequeDoc& doc = view->GetDocument();
    CFormDoc& form = doc.GetFormDoc();
    form.m_bCheque = 0;
    form.m_nAmountReminder = 0;
    form.m_nBillType = 0;
    form.m_nDeviceBusinessType = 0;
    FinishInDesignMode();
    return true;
}

// A second call does nothing. The router gets a plain pointer, so ownership stays with
// Registered().
void RegisterNewTemplateCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CNewTemplateCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterNewTemplateCommands()
{
    if (!Registered())
        return;
    // Taken out of the router first, since the object behind its pointer dies with reset().
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
