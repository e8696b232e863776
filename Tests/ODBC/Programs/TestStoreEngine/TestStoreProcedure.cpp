#include "TestStoreProcedure.h"

#include "TestStoreTable.h"

#include "SQLEngine/DSIExt/SESqlErrorException.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{
TestStoreProcedure::TestStoreProcedure(std::shared_ptr<const TestStoreSeed> in_seed,
                                       const TestStoreSeedProcedure& in_procedure,
                                       TestStoreSwitches in_switches)
    : DSIExtProcedure(in_procedure.catalog, in_procedure.schema, in_procedure.name),
      m_seed(std::move(in_seed)), m_switches(std::move(in_switches))
{
    uint16_t number = 0;
    for (const std::unique_ptr<TestStoreSeedColumn>& parameter : in_procedure.parameters)
    {
        DSIExtParameterMetadata described(number++, static_cast<DSI::ParameterType>(parameter->parameterType),
                                          parameter->sqlType, parameter->isUnsigned,
                                          !parameter->defaultValue.IsNull());
        described.SetName(parameter->name);
        described.SetUnnamed(false);
        described.SetNullable(parameter->isNullable ? SQL_NULLABLE : SQL_NO_NULLS);
        const SqlTypeMetadata& metadata = *parameter->metadata;
        if (metadata.IsIntervalType())
        {
            described.SetLength(parameter->length);
            described.SetIntervalPrecision(parameter->length);
            described.SetPrecision(parameter->precision);
        }
        else if (metadata.IsAnyCharacterType() || metadata.IsBinaryType())
        {
            described.SetLength(parameter->length);
        }
        else if ((SQL_DECIMAL == parameter->sqlType) || (SQL_NUMERIC == parameter->sqlType))
        {
            described.SetPrecision(parameter->precision);
            described.SetScale(parameter->scale);
        }
        else if ((SQL_TYPE_TIME == parameter->sqlType) || (SQL_TYPE_TIMESTAMP == parameter->sqlType))
        {
            described.SetPrecision(parameter->precision);
            described.SetIntervalPrecision(parameter->precision);
        }
        m_parameters.push_back(std::move(described));
    }
    if (in_procedure.result)
    {
        m_results.Attach(new DSI::DSIResults());
        m_results->AddResult(new TestStoreTable(m_seed, *in_procedure.result, m_switches));
    }
}

TestStoreProcedure::~TestStoreProcedure() {}

void TestStoreProcedure::Execute(std::vector<DSIExtParameterValue>&)
{
    if (m_switches)
    {
        m_switches("ExecuteProcedure");
    }
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

std::vector<DSIExtParameterMetadata>* TestStoreProcedure::GetParameters()
{
    return m_parameters.empty() ? nullptr : &m_parameters;
}

} // namespace TestStore
} // namespace Varav
