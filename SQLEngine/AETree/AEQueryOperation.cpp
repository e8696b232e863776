/*
 * Supplies what query operations share: sort casts that refuse, lists of result columns, and
 * column lookup by name. Each column placed in a result list is wrapped in a holder, so
 * UpdateResultSetColumns can later point the same list at this operation's columns without
 * building a new one. Columns are reached through GetColumn by zero-based position.
 */
#include "SQLEngine/AETree/AEQueryOperation.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/AETree/AEColumnHolder.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::SQLEngine;
using Varav::DSI::DSIResultSetColumns;
using Varav::DSI::IColumn;
using Varav::DSI::IColumns;
using Varav::Support::AutoPtr;
using Varav::Support::varav_wstring;

namespace
{
const char* const AEQUERYOPERATION_SOURCE = "AETree/AEQueryOperation";
}

// Throws instead of returning null, so a caller can't use this cast to test whether a node is a
// sort.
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

AutoPtr<DSIResultSetColumns> AEQueryOperation::CreateResultSetColumns()
{
    AutoPtr<DSIResultSetColumns> columns(new DSIResultSetColumns(true));
    const uint16_t count = GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        columns->AddColumn(new AEColumnHolder(GetColumn(i)));
    }
    return columns;
}

// The list follows in_columns in order, and a repeated position gets its own holder: {2, 0, 2}
// yields three entries, for columns 2, 0 and 2.
AutoPtr<DSIResultSetColumns> AEQueryOperation::CreateResultSetColumns(const std::vector<uint16_t>& in_columns)
{
    AutoPtr<DSIResultSetColumns> columns(new DSIResultSetColumns(true));
    for (uint16_t column : in_columns)
    {
        columns->AddColumn(new AEColumnHolder(GetColumn(column)));
    }
    return columns;
}

void AEQueryOperation::UpdateResultSetColumns(IColumns* io_columns)
{
    if (nullptr == io_columns)
    {
        SETHROW_INVALID_ARG_IN(AEQUERYOPERATION_SOURCE);
    }
    const uint16_t count = io_columns->GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        // A list that CreateResultSetColumns did not make is refused rather than taken apart.
        AEColumnHolder* holder = dynamic_cast<AEColumnHolder*>(io_columns->GetColumn(i));
        if (nullptr == holder)
        {
            SETHROW_INVALID_ARG_IN(AEQUERYOPERATION_SOURCE);
        }
        // Slot i takes column i of this operation, whatever it held before; the count comes from
        // the list, so this operation needs at least that many columns.
        holder->SetHeldColumn(GetColumn(i));
    }
}

bool AEQueryOperation::FindColumn(const varav_wstring& in_name, uint16_t& out_column, bool in_isCaseSensitive)
{
    if (in_name.IsNull() || (0 == in_name.GetLength()))
    {
        SETHROW_INVALID_ARG_IN(AEQUERYOPERATION_SOURCE);
    }
    const uint16_t count = GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        varav_wstring name;
        GetColumn(i)->GetName(name);
        // The first match wins when names repeat; with no match out_column keeps its old value.
        if (!name.IsNull() && name.IsEqual(in_name, in_isCaseSensitive))
        {
            out_column = i;
            return true;
        }
    }
    return false;
}
