#include "SQLEngine/DSIExt/DSIExtColumnRef.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::SQLEngine;
using Varav::DSI::IColumn;

IColumn* Varav::SQLEngine::GetColumn(const DSIExtColumnRef& in_ref)
{
    if (in_ref.m_table.IsNull())
    {
        SETHROW_INVALID_ARG_IN("DSIExt/DSIExtColumnRef");
    }
    return in_ref.m_table->GetSelectColumns()->GetColumn(in_ref.m_colIndex);
}
