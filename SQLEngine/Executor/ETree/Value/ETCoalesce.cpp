/*
 * Evaluates COALESCE: delivers the first argument that does not count as null, or null when there
 * is none. Each argument sits behind an ETCachedValueExpr and is first read in its own type for
 * the null test. The chosen one is then read through its node in the value list, which draws on
 * the cache just filled and converts where the types differ. The caches, the test requests and the
 * value list share one index, so they must be filled in step.
 */
#include "SQLEngine/Executor/ETree/Value/ETCoalesce.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETConvertFactory.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETCachedValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCoalesce::ETCoalesce(const std::vector<SharedPtr<ETValueExpr>>& in_arguments,
                       const std::vector<SqlTypeMetadata*>& in_argumentTypes,
                       const SqlTypeMetadata& in_resultType, IWarningListener* in_listener,
                       bool in_isEmptyStringNull)
    : m_values(new ETValueList()), m_isEmptyStringNull(in_isEmptyStringNull)
{
    if (in_arguments.empty() || (in_argumentTypes.size() < in_arguments.size()))
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETCoalesce");
    }
    m_caches.reserve(in_arguments.size());
    m_tests.reserve(in_arguments.size());
    for (size_t i = 0; i < in_arguments.size(); ++i)
    {
        if (in_arguments[i].IsNull() || (nullptr == in_argumentTypes[i]))
        {
            SETHROW_INVALID_ARG_IN("ETree/Value/ETCoalesce");
        }
        ETCachedValueExpr* cache = new ETCachedValueExpr(in_arguments[i]);
        SharedPtr<ETValueExpr> value(cache);
        // A plain pointer, kept for clearing and testing; the node lives as long as the value list
        // holds it, directly or below a convert node.
        m_caches.push_back(cache);
        m_tests.emplace_back(in_argumentTypes[i], true);
        m_tests.back().SetMaxSize(-1);
        // The convert node goes above the cache, not below it. The null test thus sees the
        // unconverted value, and a conversion can fail only for the argument that is chosen.
        if (!ETMaterializerUtils::IsMetadataEqual(in_resultType, *in_argumentTypes[i]))
        {
            value = SharedPtr<ETValueExpr>(
                ETConvertFactory::MakeNewConvertNode(in_argumentTypes[i], value, in_listener).Detach());
        }
        m_values->AddNode(value);
    }
}

ETCoalesce::~ETCoalesce()
{
    ReleaseChild(m_values);
}

void ETCoalesce::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitCoalesce(this);
}

ETNode* ETCoalesce::GetChild(uint32_t in_index) const
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETCoalesce");
    }
    return m_values.Get();
}

varav_wstring ETCoalesce::GetLogString() const
{
    return varav_wstring(L"ETCoalesce");
}

void ETCoalesce::Open()
{
    SECheckRowStackLeft();
    m_values->Open();
}

void ETCoalesce::Close()
{
    SECheckRowStackLeft();
    m_values->Close();
}

void ETCoalesce::Reset()
{
    SECheckRowStackLeft();
    m_values->Reset();
}

bool ETCoalesce::IsOpen() const
{
    SECheckRowStackLeft();
    for (uint32_t i = 0; i < m_values->GetChildCount(); ++i)
    {
        if (!m_values->IsOpen(i))
        {
            return false;
        }
    }
    return true;
}

// Reads the argument into its test request and tells whether it counts as null. The cache is left
// filled for RetrieveData, which reads the chosen argument right afterwards.
bool ETCoalesce::IsNullArgument(uint32_t in_index)
{
    ETDataRequest& test = m_tests[in_index];
    SqlData* value = test.GetSqlData();
    value->SetNull(false);
    value->SetLength(0);
    // The argument's value of this evaluation, for its test and its value alike.
    m_caches[in_index]->ClearCache();
    m_caches[in_index]->RetrieveData(test);
    // Only character and binary values can be empty: a fixed-size value keeps its size.
    return value->IsNull() || (m_isEmptyStringNull && (0 == value->GetLength()));
}

// Arguments are tested from left to right and those after the chosen one are not evaluated. For
// COALESCE(NULL, 'a', x), argument 0 tests as null, argument 1 is delivered and x is not read.
bool ETCoalesce::RetrieveData(ETDataRequest& io_request)
{
    CheckStackLeftPerRow();
    const uint32_t count = m_values->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!IsNullArgument(i))
        {
            // Read through the value list and not the cache directly, so that a convert node is
            // applied where there is one.
            return m_values->GetItem(i)->RetrieveData(io_request);
        }
    }
    io_request.GetSqlData()->SetNull(true);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
