#include "SQLEngine/AETree/AEQueryOperation.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AETree/AEColumnHolder.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEQUERYOPERATION_SOURCE = "AETree/AEQueryOperation";
}

AESort* AEQueryOperation::GetAsSort()
{
    SETHROW_INVALID_OPR_IN("GetAsSort", AEQUERYOPERATION_SOURCE);
}

const AESort* AEQueryOperation::GetAsSort() const
{
    SETHROW_INVALID_OPR_IN("GetAsSort", AEQUERYOPERATION_SOURCE);
}

AETopNSort* AEQueryOperation::GetAsTopNSort()
{
    SETHROW_INVALID_OPR_IN("GetAsTopNSort", AEQUERYOPERATION_SOURCE);
}

const AETopNSort* AEQueryOperation::GetAsTopNSort() const
{
    SETHROW_INVALID_OPR_IN("GetAsTopNSort", AEQUERYOPERATION_SOURCE);
}

Support::AutoPtr<DSI::DSIResultSetColumns> AEQueryOperation::CreateResultSetColumns() const
{
    std::vector<uint16_t> columns;
    for (uint16_t i = 0; i < GetColumnCount(); ++i)
    {
        columns.push_back(i);
    }
    return CreateResultSetColumns(columns);
}

Support::AutoPtr<DSI::DSIResultSetColumns>
AEQueryOperation::CreateResultSetColumns(const std::vector<uint16_t>& in_columns) const
{
    Support::AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns(true));
    for (uint16_t column : in_columns)
    {
        Support::AutoPtr<AEColumnHolder> holder(new AEColumnHolder(GetColumn(column)));
        columns->AddColumn(holder.Get());
        holder.Detach();
    }
    return columns;
}

void AEQueryOperation::UpdateResultSetColumns(DSI::IColumns& io_columns) const
{
    for (uint16_t i = 0; i < io_columns.GetColumnCount(); ++i)
    {
        static_cast<AEColumnHolder*>(io_columns.GetColumn(i))->SetHeldColumn(GetColumn(i));
    }
}

bool AEQueryOperation::FindColumn(const Support::varav_wstring& in_name, uint16_t& out_column,
                                  bool in_isCaseSensitive) const
{
    if (0 == in_name.GetLength())
    {
        SETHROW_INVALID_ARG_IN(AEQUERYOPERATION_SOURCE);
    }
    for (uint16_t i = 0; i < GetColumnCount(); ++i)
    {
        Support::varav_wstring name;
        GetColumn(i)->GetName(name);
        if (name.IsEqual(in_name, in_isCaseSensitive))
        {
            out_column = i;
            return true;
        }
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
