// The source behind SQLGetTypeInfo: one row per SQL type of a fixed list, filled with the type's
// standard values; a derived class adjusts, skips or repeats each row in PrepareType.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTTYPEINFOMETADATASOURCE_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTTYPEINFOMETADATASOURCE_H

#include "DSI/DSIMetadataSource.h"
#include "SQLEngine/DSIExt/SqlTypeInfo.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class DSIExtTypeInfoMetadataSource : public DSI::DSIMetadataSource
{
public:
    // in_isODBC3: the date and time types are offered as 91 to 93, else as 9 to 11.
    DSIExtTypeInfoMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions, bool in_isODBC3);

    ~DSIExtTypeInfoMetadataSource() override {}

    // Every later move answers false.
    void CloseCursor() override;

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    // Only forward.
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    // Fills the record for a registered user data type; refused unless a derived class says how.
    virtual void InitializeUserDataType(uint16_t in_type, SqlTypeInfo& io_info);

    // 0 skips the type, 1 offers the record, anything else offers it and asks again for the same
    // record at the next move.
    virtual int32_t PrepareType(SqlTypeInfo& io_info) = 0;

    void AddUserDataType(uint16_t in_type) { m_userDataTypes.push_back(in_type); }

    static void ResetType(SqlTypeInfo& io_info);

    // The record of a listed system type with its standard values.
    static void InitializeSqlType(int16_t in_sqlType, SqlTypeInfo& io_info);

protected:
    // The row GetMetadata reads.
    SqlTypeInfo m_currentRow;

private:
    std::vector<int16_t> m_systemTypes;
    std::vector<uint16_t> m_userDataTypes;
    size_t m_currentSystemType;
    size_t m_currentUserDataType;
    bool m_started;
    bool m_repeatCurrentType;
};

} // namespace SQLEngine
} // namespace Varav

#endif
