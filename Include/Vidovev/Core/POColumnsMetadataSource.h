// The column list of the Vidovev driver: the server's columns with their Vidovev types mapped
// to ODBC types, sizes and date and time codes of the application's ODBC version.
#ifndef VARAV_VIDOVEV_CORE_POCOLUMNSMETADATASOURCE_H
#define VARAV_VIDOVEV_CORE_POCOLUMNSMETADATASOURCE_H

#include "Vidovev/Core/POServerMetadataSource.h"
#include "Vidovev/POCancelFlag.h"

namespace Varav
{
namespace Vidovev
{

class POColumnsMetadataSource : public POServerMetadataSource
{
public:
    // in_isODBC3: dates and times are reported as 91 to 93, else as 9 to 11. Asks the server at
    // once, for the statement whose cancel flag is given.
    POColumnsMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions, IPOClient& in_client,
                            const VidovevSettings& in_settings, bool in_isODBC3,
                            const POCancelFlag& in_cancelFlag = POCancelFlag());

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

private:
    // The row's ODBC type from the server's Vidovev type code (dates and times as 9 to 11).
    int16_t GetSqlType();

    // The type as the application's ODBC version names it.
    int16_t GetReportedType(int16_t in_sqlType) const;

    // COLUMN_SIZE: a DECIMAL's precision from the server when its digits are usable,
    // VidovevUtils::UNDECLARED_DECIMAL_PRECISION otherwise; the server's length for text and
    // binary.
    uint32_t GetColumnSize(const Support::SqlTypeMetadata& in_type);
    // DECIMAL_DIGITS of a DECIMAL: the server's scale when its digits are usable,
    // VidovevUtils::UNDECLARED_DECIMAL_SCALE otherwise.
    int16_t GetDecimalDigits();
    // BUFFER_LENGTH: the octet length of the column's default C type.
    uint32_t GetBufferLength(const Support::SqlTypeMetadata& in_type);
    // An integer column of the server's row, 0 when NULL or not sent.
    int64_t GetServerInteger(DSI::DSIOutputMetadataColumnTag in_tag);

    bool m_isODBC3;
};

} // namespace Vidovev
} // namespace Varav

#endif
