#pragma once
// A named variable of a formula: CExpression reads its value through
// GetValue. The base value is 0; a derived class computes its value from the
// data it was given.

#include "platform/Archive.h"

#include <memory>

class CValue : public CObject {
public:
    // Untyped data the value owns, with the deleter that frees it.
    using Data = std::unique_ptr<void, void (*)(void*)>;

    CValue();
    ~CValue() override;

    static const CRuntimeClass classCValue;
    const CRuntimeClass* GetRuntimeClass() const override;
    // A value stores nothing of its own.
    void Serialize(CArchive& ar) override;

    // Takes the data, freeing what it held before.
    virtual void SetData(Data data);
    virtual double GetValue() const;

protected:
    Data m_pData;
};
