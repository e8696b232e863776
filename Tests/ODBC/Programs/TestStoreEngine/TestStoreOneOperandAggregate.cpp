/*
 * Keeps an aggregate's name, its set quantifier and its result type, which starts as DOUBLE and
 * follows the operand's type once UpdateMetadata is called. The derived class chooses that type
 * through OutputTypeFor.
 */
#include "TestStoreOneOperandAggregate.h"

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

TestStoreOneOperandAggregate::TestStoreOneOperandAggregate(const wchar_t* in_name,
                                                           SESetQuantifier in_quantifier)
    : m_name(in_name), m_quantifier(in_quantifier),
      m_output(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DOUBLE))
{
}

TestStoreOneOperandAggregate::~TestStoreOneOperandAggregate() {}

void TestStoreOneOperandAggregate::GetName(varav_wstring& out_name)
{
    out_name = varav_wstring(m_name);
}

bool TestStoreOneOperandAggregate::UpdateMetadata(std::vector<SqlTypeMetadata*>& in_argumentMetadata, bool)
{
    // An empty list must be refused before element 0 is read below.
    if (1 != in_argumentMetadata.size())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {varav_wstring(m_name)});
    }
    const int16_t type = OutputTypeFor(in_argumentMetadata[0]);
    // The metadata object is replaced only when the SQL type differs, so repeated calls with the
    // same operand type keep the current object and return false.
    if (type == m_output->GetSqlType())
    {
        return false;
    }
    m_output = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(type);
    return true;
}

} // namespace TestStore
} // namespace Varav
