/*
 * Holds the three name parts of a stored procedure and gives it a results collection even when
 * DoGetResults supplies none. Close and the callers share the results through GetResults, so
 * closing a procedure that has no results of its own creates the default ones.
 */
#include "SQLEngine/DSIExt/DSIExtProcedure.h"

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/Client/IResult.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "Support/NumberConverter.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtProcedure::DSIExtProcedure(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                 const varav_wstring& in_name)
    : m_catalog(in_catalog), m_schema(in_schema), m_name(in_name)
{
    // Only the name is required; a null or empty catalog or schema is accepted as given.
    if (m_name.IsNull() || (0 == m_name.GetLength()))
    {
        throw SELogicErrorException(
            SE_EK_LOGIC_ERROR,
            {varav_wstring(L"DSIExtProcedure"), NumberConverter::ConvertIntNativeToWString(__LINE__)});
    }
}

DSIExtProcedure::~DSIExtProcedure() {}

void DSIExtProcedure::Close()
{
    IResults* results = GetResults();
    // Reset comes first and the current result is read before Next, so the first result is closed
    // too.
    results->Reset();
    do
    {
        IResult* result = results->GetCurrentResult();
        if (nullptr != result)
        {
            result->CloseCursor();
        }
    } while (results->Next());
    results->Reset();
}

void DSIExtProcedure::GetCatalogName(varav_wstring& out_name)
{
    out_name = m_catalog;
}

void DSIExtProcedure::GetProcedureName(varav_wstring& out_name)
{
    out_name = m_name;
}

void DSIExtProcedure::GetSchemaName(varav_wstring& out_name)
{
    out_name = m_schema;
}

IResults* DSIExtProcedure::GetResults()
{
    // Once the default results exist, DoGetResults is not asked again.
    if (!m_defaultResults.IsNull())
    {
        return m_defaultResults.Get();
    }
    IResults* own = DoGetResults();
    if (nullptr != own)
    {
        return own;
    }
    AutoPtr<DSIResults> results(new DSIResults());
    results->AddResult(new DSISimpleRowCountResult(DSISimpleRowCountResult::UNKNOWN_ROW_COUNT));
    m_defaultResults = std::move(results);
    return m_defaultResults.Get();
}

bool DSIExtProcedure::HasReturnValue()
{
    // A return value is recognised only as the first parameter.
    std::vector<DSIExtParameterMetadata>* parameters = GetParameters();
    return (nullptr != parameters) && !parameters->empty() &&
           (PARAM_RETURN_VALUE == parameters->front().GetParameterType());
}

} // namespace SQLEngine
} // namespace Varav
