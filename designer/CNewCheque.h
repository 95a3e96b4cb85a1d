#pragma once
// The sheet "新建" of the new-bill command: the name and size page, then the
// page of models to copy. OK without Apply or Help.

#include "designer/CPropertySheet.h"

class CNewCheque_New;
class CNewCheque_Modal;

class CNewCheque : public CPropertySheet {
    Q_OBJECT

public:
    explicit CNewCheque(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);

    CNewCheque_New& NewPage() const { return *m_pNew; }
    CNewCheque_Modal& ModalPage() const { return *m_pModal; }

private:
    CNewCheque_New* m_pNew;
    CNewCheque_Modal* m_pModal;
};
