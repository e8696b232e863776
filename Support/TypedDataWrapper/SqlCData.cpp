#include "Support/TypedDataWrapper/SqlCData.h"

#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"

namespace Varav
{
namespace Support
{

SqlCData::SqlCData(int16_t in_cType)
    : m_metadata(SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(in_cType))
{
}

SqlCData::~SqlCData() {}

void SqlCData::SetSqlCType(int16_t in_cType)
{
    ClearFields();
    if (in_cType == m_metadata->GetCType())
    {
        SqlCTypeMetadataFactory::GetInstance().ResetTypeDefaults(*m_metadata);
        return;
    }
    m_metadata = SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(in_cType);
}

void SqlCData::ClearFields()
{
    m_data = nullptr;
    m_offset = 0;
    m_convertedLength = 0;
    m_isNull = false;
    m_isBufferPresent = true;
}

} // namespace Support
} // namespace Varav
