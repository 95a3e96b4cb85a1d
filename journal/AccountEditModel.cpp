#include "journal/AccountEditModel.h"

AccountEditModel AccountEditModel::ForNew(const QString& companyName, const QDate& today)
{
    AccountEditModel model;
    model.m_fields.bookType = 1;
    model.m_fields.startDate = today;
    model.m_fields.companyName = companyName;
    model.m_bNew = true;
    model.m_bEditable = true;
    model.m_bBasicExists = AccountManageModel::HasBasicAccount();
    return model;
}

std::optional<AccountEditModel> AccountEditModel::ForAccount(int id)
{
    std::optional<AccountFields> fields = AccountManageModel::ReadAccount(id);
    if (!fields)
        return std::nullopt;
    AccountEditModel model;
    model.m_fields = *fields;
    model.m_bEditable = !fields->enabled;
    model.m_bBasicExists = AccountManageModel::HasBasicAccount();
    return model;
}

AccountTypeControls AccountEditModel::TypeControls(int bookType) const
{
    if (bookType == 0)
        return AccountTypeControls{};
    AccountTypeControls controls;
    controls.bankFieldsEnabled = true;
    // Only one basic account: the box is for the basic account itself or
    // while there is none.
    controls.basicEnabled = !(m_bBasicExists && !m_fields.isBasic) && m_bEditable;
    controls.basicChecked = m_fields.isBasic;
    return controls;
}
