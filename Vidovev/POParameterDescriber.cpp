/*
 * Works out the precision, scale and length reported for a statement parameter and passes them to
 * the parameter manager. Describe fills a description from its SQL type, the server's digits and
 * the settings; Register copies a finished description onto a source, so it belongs after
 * Describe.
 */
#include "Vidovev/POParameterDescriber.h"

#include "DSI/Client/IParameterManager.h"
#include "DSI/Client/IParameterSource.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Vidovev/Core/VidovevUtils.h"

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Vidovev
{

void POParameterDescriber::Register(DSI::IParameterManager& io_manager, uint16_t in_number,
                                    const POParameterDescription& in_description)
{
    DSI::IParameterSource* source = io_manager.RegisterParameter(in_number);
    source->SetSQLType(in_description.m_sqlType);
    source->SetParameterType(SQL_PARAM_INPUT);
    source->SetUnsigned(false);
    source->SetUnnamed(true);
    // Text and binary types have a length only, so the source keeps its own precision and scale
    // for them.
    if (in_description.m_setsPrecisionAndScale)
    {
        source->SetPrecision(in_description.m_precision);
        source->SetScale(in_description.m_scale);
    }
    source->SetLength(in_description.m_length);
}

// Expects m_sqlType to be set already; the other members are results.
void POParameterDescriber::Describe(const VidovevSettings& in_settings, int32_t in_serverPrecision,
                                    int32_t in_serverScale, POParameterDescription& io_description)
{
    const Support::SqlTypeMetadata* standard = VidovevUtils::GetSqlTypeMetadata(io_description.m_sqlType);
    switch (io_description.m_sqlType)
    {
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        // This setting gives the length of character parameters as well, not only of binary ones.
        io_description.m_length = static_cast<uint32_t>(in_settings.m_binaryParameterLength);
        io_description.m_setsPrecisionAndScale = false;
        break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // Precision and scale are taken as a pair. If the server's pair is not usable, both come
        // from the settings, so the two sources are not mixed.
        if (VidovevUtils::AreDecimalDigitsUsable(in_serverPrecision, in_serverScale))
        {
            io_description.m_precision = static_cast<int16_t>(in_serverPrecision);
            io_description.m_scale = static_cast<int16_t>(in_serverScale);
        }
        else
        {
            io_description.m_precision = static_cast<int16_t>(in_settings.m_decimalParameterPrecision);
            io_description.m_scale = static_cast<int16_t>(in_settings.m_decimalParameterScale);
        }
        io_description.m_length = standard->GetLengthOrIntervalPrecision();
        io_description.m_setsPrecisionAndScale = true;
        break;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        io_description.m_precision = standard->GetPrecision();
        // Three fractional digits, that is milliseconds, whatever scale the type's metadata holds.
        io_description.m_scale = 3;
        io_description.m_length = standard->GetLengthOrIntervalPrecision();
        io_description.m_setsPrecisionAndScale = true;
        break;
    default:
        io_description.m_precision = standard->GetPrecision();
        io_description.m_scale = standard->GetScale();
        io_description.m_length = standard->GetLengthOrIntervalPrecision();
        io_description.m_setsPrecisionAndScale = true;
        break;
    }
}

} // namespace Vidovev
} // namespace Varav
