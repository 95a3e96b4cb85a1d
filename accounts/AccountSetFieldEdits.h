#pragma once
// The ten description edits that the new-account-set and the account-set
// management dialogs share, in a frame "账套信息".

#include "accounts/CAccountSetInfo.h"

#include <array>

class CExtEdit;
class CExtGroupBox;
class QWidget;

class AccountSetFieldEdits {
public:
    // Values are read back at most this long, so no more can be typed.
    static constexpr int kMaxChars = 127;

    enum Field { Name, Unitname, Telephone, Associator, Address, Fax, Postcode, Email, Buildtime, Builder, Count };

    // Builds the frame and its edits as children of parent.
    explicit AccountSetFieldEdits(QWidget* parent);

    CExtGroupBox* Frame() const { return m_frame; }
    CExtEdit* Edit(Field field) const { return m_edits[field]; }

    CAccountSetFields Fields() const;
    void SetFields(const CAccountSetFields& fields);

private:
    CExtGroupBox* m_frame = nullptr;  // children of the parent
    std::array<CExtEdit*, Count> m_edits{};
};
