#include "SQLEngine/Executor/ETree/Value/ETParameter.h"

#include "DSI/DSITypeUtilities.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

bool ETParameter::RetrieveData(ETDataRequest& io_request)
{
    if (m_isDefault)
    {
        SETHROW_INVALID_OPR("RetrieveData");
    }
    SqlData* target = io_request.GetSqlData();
    if ((nullptr == m_input) || m_input->IsNull())
    {
        target->SetNull(true);
        return false;
    }
    const SqlTypeMetadata* type = m_input->GetMetadata();
    if (type->IsAnyCharacterType() || type->IsBinaryType())
    {
        // An empty value still has bytes to point at, so it is not taken for NULL.
        static const char EMPTY[1] = {0};
        const void* bytes = (0 == m_input->GetLength()) ? EMPTY : m_input->GetBuffer();
        return DSITypeUtilities::OutputVarBinaryData(bytes, m_input->GetLength(), target,
                                                     io_request.GetOffset(), io_request.GetMaxSize());
    }
    target->SetNull(false);
    AutoPtr<ISqlToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(*m_input, *target, nullptr);
    converter->Convert(*m_input, *target);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
