#include "accounts/AccountSetFieldEdits.h"

#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"

#include <QGridLayout>
#include <QLabel>

namespace {
struct FieldRow {
    AccountSetFieldEdits::Field field;
    const char* label;
    QString CAccountSetFields::*member;
};

const FieldRow kRows[] = {
    {AccountSetFieldEdits::Name, "账套名称：", &CAccountSetFields::Name},
    {AccountSetFieldEdits::Unitname, "企业名称：", &CAccountSetFields::Unitname},
    {AccountSetFieldEdits::Telephone, "电话：", &CAccountSetFields::Telephone},
    {AccountSetFieldEdits::Associator, "联系人：", &CAccountSetFields::Associator},
    {AccountSetFieldEdits::Address, "地址：", &CAccountSetFields::Address},
    {AccountSetFieldEdits::Fax, "传真：", &CAccountSetFields::Fax},
    {AccountSetFieldEdits::Postcode, "邮编：", &CAccountSetFields::Postcode},
    {AccountSetFieldEdits::Email, "电子邮件：", &CAccountSetFields::Email},
    {AccountSetFieldEdits::Buildtime, "建立时间：", &CAccountSetFields::Buildtime},
    {AccountSetFieldEdits::Builder, "建立人：", &CAccountSetFields::Builder},
};
} // namespace

AccountSetFieldEdits::AccountSetFieldEdits(QWidget* parent)
{
    m_frame = new CExtGroupBox(QStringLiteral("账套信息"), parent);
    auto* grid = new QGridLayout(m_frame);
    int row = 0;
    for (const FieldRow& r : kRows) {
        auto* edit = new CExtEdit(m_frame);
        edit->setMaxLength(kMaxChars);
        grid->addWidget(new QLabel(QString::fromUtf8(r.label), m_frame), row, 0);
        grid->addWidget(edit, row, 1);
        m_edits[r.field] = edit;
        ++row;
    }
}

CAccountSetFields AccountSetFieldEdits::Fields() const
{
    CAccountSetFields fields;
    for (const FieldRow& r : kRows)
        fields.*r.member = m_edits[r.field]->text();
    return fields;
}

void AccountSetFieldEdits::SetFields(const CAccountSetFields& fields)
{
    for (const FieldRow& r : kRows)
        m_edits[r.field]->setText(fields.*r.member);
}
