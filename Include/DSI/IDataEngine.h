// The data engine of a statement: prepares and runs its SQL and makes its catalog results.
#ifndef VARAV_DSI_IDATAENGINE_H
#define VARAV_DSI_IDATAENGINE_H

#include "DSI/DSIMetadataTableID.h"
#include "Support/AutoPtr.h"
#include "Support/Variant.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class IQueryExecutor;
class IResult;

class IDataEngine
{
public:
    virtual ~IDataEngine() {}

    // The result of a catalog function, owned by the caller: the kind, its arguments, the
    // connection's search-pattern escape and identifier quote, and whether the arguments are
    // identifiers (SQL_ATTR_METADATA_ID).
    virtual IResult* MakeNewMetadataResult(DSIMetadataTableID in_tableId,
                                           const std::vector<Support::Variant>& in_arguments,
                                           const Support::varav_wstring& in_escape,
                                           const Support::varav_wstring& in_quote, bool in_identifiers) = 0;

    // Prepares a statement text for execution; refuses a text the store cannot run.
    virtual Support::AutoPtr<IQueryExecutor> PrepareQuery(const Support::varav_wstring& in_sqlQuery) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
