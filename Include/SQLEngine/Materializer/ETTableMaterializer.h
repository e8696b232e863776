// Builds the execution node that reads one table of a query: a plain scan of the data engine's
// table, or a scan that caches the table's rows when the data engine asks for caching scans
// (data-engine property 2 "Y") and the table allows it. Filters offered from above are left to
// the nodes above: no index is chosen, so none is taken over here.
//
// Created on the stack for one call.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETTABLEMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETTABLEMATERIALIZER_H

#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AETable;
class DSIExtDataEngineContext;
class ETMaterializer;
class ETRelationalExpr;
class IPushDownContainer;

class ETTableMaterializer
{
public:
    // The materializer is not owned; null is refused (InvalidArgument).
    explicit ETTableMaterializer(ETMaterializer* in_materializer);
    ~ETTableMaterializer();

    // The new scan of the table (the caller owns it), also recorded as the table's materialized
    // node. The container may be null.
    Support::AutoPtr<ETRelationalExpr> Materialize(AETable* in_table, IPushDownContainer* in_container);

    // Whether the data-engine property is exactly "Y" (case-sensitive); a property the data
    // engine lacks raises the data-engine context's error.
    static bool IsPropertyOn(DSIExtDataEngineContext* in_context, DSIExtDataEnginePropertyKey in_key);

    ETTableMaterializer(const ETTableMaterializer&) = delete;
    ETTableMaterializer& operator=(const ETTableMaterializer&) = delete;

private:
    ETMaterializer* m_materializer;
};

} // namespace SQLEngine
} // namespace Varav

#endif
