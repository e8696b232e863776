/*
 * Holds the C side of a conversion: a type description plus the state of the bound buffer. Convert
 * obtains a converter matched to the source and this object for each call, then has any result it
 * returns checked against the listener.
 */
#include "Support/TypedDataWrapper/SqlCData.h"

#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"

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
    // The match is on the exact code: the same code reuses the object and restores its defaults,
    // while going from SQL_C_LONG to SQL_C_SLONG builds new metadata.
    if (in_cType == m_metadata->GetCType())
    {
        SqlCTypeMetadataFactory::GetInstance().ResetTypeDefaults(*m_metadata);
        return;
    }
    m_metadata = SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(in_cType);
}

void SqlCData::Convert(SqlData& in_source, IWarningListener& in_listener)
{
    AutoPtr<ISqlToCConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewSqlToCConverter(in_source, *this, &in_listener);
    AutoPtr<ConversionResult> result = converter->Convert(in_source, *this);
    if (!result.IsNull())
    {
        ConversionUtilities::CheckConversionResultUnsafe(in_listener, *result, 0, 0);
    }
}

// Leaves the metadata and the input length alone; SqlCDataPool resets the length itself on reuse.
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
