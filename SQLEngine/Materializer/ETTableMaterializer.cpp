#include "SQLEngine/Materializer/ETTableMaterializer.h"

#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Relational/ETCachedTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "Support/AttributeData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETTableMaterializer::ETTableMaterializer(ETMaterializer* in_materializer) : m_materializer(in_materializer)
{
    if (nullptr == in_materializer)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETTableMaterializer");
    }
}

ETTableMaterializer::~ETTableMaterializer() {}

bool ETTableMaterializer::IsPropertyOn(DSIExtDataEngineContext* in_context, DSIExtDataEnginePropertyKey in_key)
{
    AttributeData* value = in_context->GetProperty(in_key);
    return (nullptr != value) && (ATTR_WSTRING == value->GetType()) &&
           (varav_wstring(L"Y") == value->GetWStringValue());
}

AutoPtr<ETRelationalExpr> ETTableMaterializer::Materialize(AETable* in_table, IPushDownContainer*)
{
    DSIExtDataEngineContext* context = m_materializer->GetExecutorContext()->GetDataEngineContext();

    AutoPtr<ETRelationalExpr> result;
    if (IsPropertyOn(context, DSIEXT_DE_USE_RESULT_CACHING) && in_table->CanUseCache())
    {
        result = new ETCachedTable(in_table->GetTable(), in_table->IsOuterJoinExpr());
    }
    else
    {
        // Filter and index push-down chooses no index yet: the scan stays plain and takes no
        // filter, whatever the setting. The property is still read, so that a data engine
        // lacking it is told.
        IsPropertyOn(context, DSIEXT_DE_USE_INDEXES);
        result = new ETTable(in_table->GetTable(), in_table->IsOuterJoinExpr());
    }

    in_table->SetMaterializedExpr(result.Get());
    return result;
}

} // namespace SQLEngine
} // namespace Varav
