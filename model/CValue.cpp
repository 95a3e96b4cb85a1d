#include "model/CValue.h"

namespace {
constexpr std::uint16_t kSchema = 0;
}

const CRuntimeClass CValue::classCValue{"CValue", kSchema, [] { return std::make_unique<CValue>(); }};

CValue::CValue()
    : m_pData(nullptr, [](void*) {})
{
}

CValue::~CValue() = default;

const CRuntimeClass* CValue::GetRuntimeClass() const
{
    return &classCValue;
}

void CValue::Serialize(CArchive&)
{
}

void CValue::SetData(Data data)
{
    m_pData = std::move(data);
}

double CValue::GetValue() const
{
    return 0.0;
}
