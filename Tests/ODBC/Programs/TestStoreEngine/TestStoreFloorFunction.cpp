#include "TestStoreFloorFunction.h"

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

const wchar_t* const TestStoreFloorFunction::NAME = L"FLOOR";

TestStoreFloorFunction::TestStoreFloorFunction(SESetQuantifier in_quantifier)
    : m_quantifier(in_quantifier),
      m_output(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DOUBLE))
{
}

TestStoreFloorFunction::~TestStoreFloorFunction() {}

void TestStoreFloorFunction::GetName(varav_wstring& out_name)
{
    out_name = varav_wstring(NAME);
}

bool TestStoreFloorFunction::UpdateMetadata(std::vector<SqlTypeMetadata*>& in_argumentMetadata, bool)
{
    if (1 != in_argumentMetadata.size())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {varav_wstring(NAME)});
    }
    return false;
}

} // namespace TestStore
} // namespace Varav
