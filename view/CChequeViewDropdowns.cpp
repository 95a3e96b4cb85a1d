// The bill view's drop-down lists from customer data and the cheque book.

#include "view/CChequeView.h"

#include "controls/CMultiColumnCombo.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "core/Paths.h"
#include "model/CDesignDropdown.h"
#include "model/CDropdownInputWnd.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "view/CChequeDoc.h"
#include "view/CustomerDataLists.h"
#include "view/DropdownListFill.h"

#include <QFileInfo>

namespace {

const QString kChequeBookFolder = QStringLiteral("支票簿");

// A cheque's unbound fields that list the cheque book's documents.
struct ChequeSource {
    // Names a part on the form; the next two name the cheque book document and the column in it
    // that feed that part's list.
    const char16_t* part;
    const char16_t* document;
    const char16_t* column;
};
constexpr ChequeSource kChequeSources[] = {
    {u"收款人全称", u"收款人", u"收款人全称"},
    {u"用途", u"支票用途", u"支票用途"},
};

// Where a list's entries are read: document file, column title, sort order and direction.
struct ListSource {
    QString path;
    QString column;
    int sort = DropdownListFill::kSortNone;
    bool reversed = false;
};

// Picks the source of a part's list. A customer data link comes first and a broken one ends the
// search, so a linked part never falls back to the cheque book. Unlinked parts get a source only
// on a cheque form, by exact part name: "用途" reads column "支票用途" of the document "支票用途" in the
// cheque book folder, sorted ascending with the reversed flag set.
std::optional<ListSource> SourceOf(const CDesignDropdown& part, const CFormDoc& form)
{
    if (!part.m_strDataLink.isEmpty()) {
        const std::optional<CustomerDataLink> link = SplitCustomerDataLink(part.m_strDataLink);
        if (!link)
            return std::nullopt;
        const QString path = CustomerDataPath(link->document);
        if (path.isEmpty())
            return std::nullopt;
        return ListSource{path, link->column, part.m_nSortOrder, false};
    }
    if (form.m_bCheque != 1)
        return std::nullopt;
    for (const ChequeSource& source : kChequeSources) {
        if (part.m_strName != QString::fromUtf16(source.part))
            continue;
        const QString path = GetAccountSetPath() + u'/' + kChequeBookFolder + u'/' +
                             QString::fromUtf16(source.document) + kCustomerDataExtension;
        return ListSource{path, QString::fromUtf16(source.column), DropdownListFill::kSortAscending, true};
    }
    return std::nullopt;
}

// Null for a null part, for another class, and for a CDesignDropdown whose kind is not
// kKindDropdown.
CDesignDropdown* AsDropdown(CDesignObject* part)
{
    auto* dropdown = dynamic_cast<CDesignDropdown*>(part);
    return dropdown && dropdown->m_nType == kKindDropdown ? dropdown : nullptr;
}

} // namespace

// A part that is no drop-down, has no input window yet or has no existing source file is passed
// over without a message.
void CChequeView::FillDropdownList(CDesignObject* part)
{
    CDesignDropdown* dropdown = AsDropdown(part);
    if (!dropdown || !dropdown->Window())
        return;
    const std::optional<ListSource> source = SourceOf(*dropdown, m_doc.GetFormDoc());
    if (!source || !QFileInfo(source->path).isFile())
        return;
    // Read before the list is touched: a document that cannot be read
    // leaves the list as it was.
    GridModel document;
    if (!GridDocument::Load(source->path, document).ok)
        return;
    const DropdownListFill::List list = DropdownListFill::Build(document, source->column, source->sort, source->reversed);
    DropdownListFill::Apply(*dropdown->Window()->Combo(), list);
}

void CChequeView::FillAllDropdownLists(int flag)
{
    if (flag != 0)
        return;
    const CFormDoc& form = m_doc.GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i)
        FillDropdownList(form.GetObjectAt(i));
}

// Refills the drop-downs linked to one customer data document, for use after that document has
// changed.
void CChequeView::RefreshDropdownLists(const QString& document)
{
    const CFormDoc& form = m_doc.GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i)
        if (AsDropdown(form.GetObjectAt(i)))
            RefreshIfLinked(form.GetObjectAt(i), document);
}

// A part without a valid link counts as linked to the empty name, so it is passed over for any
// named document.
void CChequeView::RefreshIfLinked(CDesignObject* part, const QString& document)
{
    if (!part)
        return;
    const std::optional<CustomerDataLink> link = SplitCustomerDataLink(part->m_strDataLink);
    const QString name = link ? link->document : QString();
    if (name == document)
        FillDropdownList(part);
}
