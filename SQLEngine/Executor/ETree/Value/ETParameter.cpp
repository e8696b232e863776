/*
 * An expression node without children that supplies a parameter's value. The value comes from
 * m_liveInput when that is set and otherwise from the ETParameterData object, which may be shared
 * with other holders. The default flag, the output data and the cache listeners are in both cases
 * kept in that object, so the methods for them just pass the call on.
 */
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"

#include "DSI/DSITypeUtilities.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Varav::DSI;
using namespace Varav::Support;

#define ETPARAMETER_SOURCE "ETree/Value/ETParameter"

namespace Varav
{
namespace SQLEngine
{

ETParameter::ETParameter(const SharedPtr<ETParameterData>& in_data) : m_data(in_data), m_liveInput(nullptr)
{
    if (m_data.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETPARAMETER_SOURCE);
    }
}

// Starts with a data object of its own that holds NULL: no input bytes, no default flag and no
// output.
ETParameter::ETParameter() : m_data(new ETParameterData(nullptr, 0, false, nullptr)), m_liveInput(nullptr) {}

ETParameter::~ETParameter() {}

void ETParameter::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitParameter(this);
}

ETNode* ETParameter::GetChild(uint32_t) const
{
    SETHROW_INVALID_ARG_IN(ETPARAMETER_SOURCE);
}

varav_wstring ETParameter::GetLogString() const
{
    return varav_wstring(L"ETParameter");
}

bool ETParameter::RetrieveData(ETDataRequest& io_request)
{
    if (nullptr == m_liveInput)
    {
        return m_data->RetrieveData(io_request);
    }
    // The live path goes past ETParameterData::RetrieveData, so its refusal to read a parameter
    // set to its default is repeated here.
    if (m_data->IsDefaultValue())
    {
        SETHROW_INVALID_OPR_IN("RetrieveData", ETPARAMETER_SOURCE);
    }
    SqlData* target = io_request.GetSqlData();
    if (m_liveInput->IsNull())
    {
        target->SetNull(true);
        return false;
    }
    const SqlTypeMetadata* type = m_liveInput->GetMetadata();
    // Character and binary values can be fetched in pieces, so the request's offset and maximum
    // size are passed on. The path for other types writes the whole value at once and returns
    // false.
    if (type->IsAnyCharacterType() || type->IsBinaryType())
    {
        // An empty value still has bytes to point at, so it is not taken for NULL.
        static const char EMPTY[1] = {0};
        const void* bytes = (0 == m_liveInput->GetLength()) ? EMPTY : m_liveInput->GetBuffer();
        return DSITypeUtilities::OutputVarBinaryData(bytes, m_liveInput->GetLength(), target,
                                                     io_request.GetOffset(), io_request.GetMaxSize());
    }
    // Cleared before the conversion, since the target may still be marked NULL from an earlier
    // fetch.
    target->SetNull(false);
    // The converter is chosen for this pair of source and target on each call, so the live input
    // need not have the target's type.
    AutoPtr<ISqlToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(*m_liveInput, *target, nullptr);
    converter->Convert(*m_liveInput, *target);
    return false;
}

bool ETParameter::IsDefaultValue()
{
    return m_data->IsDefaultValue();
}

void ETParameter::SetIsDefaultValue(bool in_useDefault)
{
    m_data->SetIsDefaultValue(in_useDefault);
}

SqlData* ETParameter::GetOutputData() const
{
    return m_data->GetOutputData();
}

void ETParameter::SetOutputData(SqlData* in_output)
{
    m_data->SetOutputData(in_output);
}

void ETParameter::RegisterCacheInvalidationListener(ETCacheInvalidationListener* in_listener)
{
    m_data->RegisterCacheInvalidationListener(in_listener);
}

} // namespace SQLEngine
} // namespace Varav
