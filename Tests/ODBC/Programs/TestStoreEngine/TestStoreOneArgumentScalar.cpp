/*
 * Holds the input and result types of a one-argument function and rebuilds them when the
 * argument's type calls for another result type. The derived class picks the type through
 * ResultTypeFor; UpdateMetadata applies it and reports whether anything changed.
 */
#include "TestStoreOneArgumentScalar.h"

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

TestStoreOneArgumentScalar::TestStoreOneArgumentScalar(const wchar_t* in_name)
    : m_isNull(true), m_name(in_name)
{
    SetType(SQL_DOUBLE);
}

TestStoreOneArgumentScalar::~TestStoreOneArgumentScalar() {}

void TestStoreOneArgumentScalar::GetName(varav_wstring& out_name)
{
    out_name = Name();
}

varav_wstring TestStoreOneArgumentScalar::Name() const
{
    return varav_wstring(m_name);
}

void TestStoreOneArgumentScalar::CheckArgumentCount(size_t in_count) const
{
    if (1 != in_count)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {Name()});
    }
}

// m_inputs holds a bare pointer to the object m_input owns, so it must be refilled whenever
// m_input is replaced.
void TestStoreOneArgumentScalar::SetType(int16_t in_sqlType)
{
    m_input = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
    m_output = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
    m_inputs.assign(1, m_input.Get());
}

bool TestStoreOneArgumentScalar::UpdateMetadata(std::vector<SqlTypeMetadata*>& in_argumentMetadata, bool)
{
    // The count is checked first because the next line reads element 0.
    CheckArgumentCount(in_argumentMetadata.size());
    const int16_t type = ResultTypeFor(in_argumentMetadata[0]);
    // Comparing the result type is enough, as SetType gives input and result the same one.
    if (type == m_output->GetSqlType())
    {
        return false;
    }
    SetType(type);
    return true;
}

} // namespace TestStore
} // namespace Varav
