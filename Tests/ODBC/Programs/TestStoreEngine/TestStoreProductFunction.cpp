#include "TestStoreProductFunction.h"

#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

const wchar_t* const TestStoreProductFunction::NAME = L"PRODUCT";

TestStoreProductFunction::TestStoreProductFunction(SESetQuantifier in_quantifier)
    : m_quantifier(in_quantifier),
      m_output(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DOUBLE))
{
}

TestStoreProductFunction::~TestStoreProductFunction() {}

void TestStoreProductFunction::GetName(varav_wstring& out_name)
{
    out_name = varav_wstring(NAME);
}

bool TestStoreProductFunction::UpdateMetadata(std::vector<SqlTypeMetadata*>& in_argumentMetadata, bool)
{
    if (1 != in_argumentMetadata.size())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {varav_wstring(NAME)});
    }
    const SqlTypeMetadata* operand = in_argumentMetadata[0];
    const int16_t type =
        ((nullptr != operand) && (operand->IsIntegerType() || (SQL_BIT == operand->GetSqlType())))
            ? static_cast<int16_t>(SQL_BIGINT)
            : static_cast<int16_t>(SQL_DOUBLE);
    if (type == m_output->GetSqlType())
    {
        return false;
    }
    m_output = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(type);
    return true;
}

} // namespace TestStore
} // namespace Varav
