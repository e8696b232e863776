// The seeded test store opened in process, and small builders for the trees of INSERT, UPDATE,
// DELETE and CALL statements over its tables, as the statement builders would make them.
#ifndef VARAV_TESTS_SQLENGINE_AEDMLTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_AEDMLTESTSUPPORT_H



#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEDmlTest
{

using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

// The store's SQL engine over a seed file, given by its path.
class DmlStore
{
public:
    explicit DmlStore(const std::string& in_seedPath,
                      const std::map<std::string, std::string>& in_settings = {})
        : m_store(in_seedPath, in_settings),
          m_context(new SQLEngine::DSIExtDataEngineContext(&m_store.Statement(), &m_store.Engine()))
    {
    }

    TestStore::TestStoreSqlDataEngine& GetEngine() { return m_store.Engine(); }

    // The context of one statement over the store, as a prepare makes it.
    SQLEngine::DSIExtDataEngineContext* GetContext() { return m_context.Get(); }

    // A new reference to the seed's table (which must exist), under the alias when one is given.
    AutoPtr<SQLEngine::AETable> Table(const char* in_schema, const char* in_name, const char* in_alias = "")
    {
        AutoPtr<SQLEngine::AETable> node(
            new SQLEngine::AETable(m_store.OpenResultSet(in_schema, in_name, SQLEngine::TABLE_OPEN_READ_WRITE)));
        node->SetCorName(varav_wstring(in_alias));
        return node;
    }

    // The seed's procedure (which must exist).
    SharedPtr<SQLEngine::DSIExtProcedure> Procedure(const char* in_schema, const char* in_name)
    {
        return m_store.OpenProcedure(in_schema, in_name);
    }

private:
    AEStoreTest::StoreEngine m_store;
    SharedPtr<SQLEngine::DSIExtDataEngineContext> m_context;
};

// A reference to the relation's column with the given name (which must exist).
inline SharedPtr<SQLEngine::AEValueExpr> ColumnOf(SQLEngine::AENamedRelationalExpr* in_relation,
                                                  const char* in_name)
{
    for (uint16_t i = 0; i < in_relation->GetColumnCount(); ++i)
    {
        if (AEAlgebraTest::NameOf(in_relation->GetColumn(i)) == in_name)
        {
            return SharedPtr<SQLEngine::AEValueExpr>(new SQLEngine::AEColumn(in_relation, i));
        }
    }
    ADD_FAILURE() << "no column " << in_name;
    return SharedPtr<SQLEngine::AEValueExpr>();
}

inline AutoPtr<SQLEngine::AEValueList> ValuesOf(std::vector<SharedPtr<SQLEngine::AEValueExpr>> in_values)
{
    AutoPtr<SQLEngine::AEValueList> list(new SQLEngine::AEValueList());
    for (SharedPtr<SQLEngine::AEValueExpr>& value : in_values)
    {
        list->AddNode(value);
    }
    return list;
}

// A literal as the value-expression builder makes it: not wide, unsigned when written without
// a sign.
inline SharedPtr<SQLEngine::AEValueExpr> DmlLiteral(SQLEngine::PSLiteralType in_kind, const char* in_text,
                                                    bool in_isUnsigned = true)
{
    return SharedPtr<SQLEngine::AEValueExpr>(
        new SQLEngine::AELiteral(in_kind, varav_wstring(in_text), false, in_isUnsigned));
}

inline SharedPtr<SQLEngine::AEValueExpr> DmlInteger(const char* in_text)
{
    return DmlLiteral(SQLEngine::PS_LT_USINT, in_text);
}

inline SharedPtr<SQLEngine::AEValueExpr> DmlString(const char* in_text)
{
    return DmlLiteral(SQLEngine::PS_LT_CHAR_STR, in_text);
}

inline SharedPtr<SQLEngine::AEValueExpr> DmlDefault()
{
    return SharedPtr<SQLEngine::AEValueExpr>(new SQLEngine::AEDefault());
}

// VALUES (v1, v2, ...): a table constructor of one row.
inline AutoPtr<SQLEngine::AERelationalExpr> DmlRow(std::vector<SharedPtr<SQLEngine::AEValueExpr>> in_values)
{
    return AutoPtr<SQLEngine::AERelationalExpr>(
        new SQLEngine::AETableConstructor(ValuesOf(std::move(in_values))));
}

// SELECT c1, c2, ... FROM relation (every column when none is named).
inline AutoPtr<SQLEngine::AERelationalExpr> DmlProject(AutoPtr<SQLEngine::AENamedRelationalExpr> in_relation,
                                                       std::vector<const char*> in_columns = {})
{
    AutoPtr<SQLEngine::AEValueList> list(new SQLEngine::AEValueList());
    if (in_columns.empty())
    {
        for (uint16_t i = 0; i < in_relation->GetColumnCount(); ++i)
        {
            list->AddNode(SharedPtr<SQLEngine::AEValueExpr>(new SQLEngine::AEColumn(in_relation.Get(), i)));
        }
    }
    for (const char* column : in_columns)
    {
        list->AddNode(ColumnOf(in_relation.Get(), column));
    }
    return AutoPtr<SQLEngine::AERelationalExpr>(new SQLEngine::AEProject(
        AutoPtr<SQLEngine::AERelationalExpr>(in_relation.Detach()), std::move(list)));
}

// A compact typed dump of a value: the SQL type without its "SQL_" prefix, with precision and
// scale for exact numerics, "UNSIGNED" for unsigned integers, "DEFAULT " before a DEFAULT.
inline std::string DmlTypeDump(SQLEngine::AEValueExpr* in_value)
{
    const Support::SqlTypeMetadata& type = *in_value->GetMetadata();
    std::string text =
        Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(type.GetSqlType()).GetAsUTF8();
    if (0 == text.rfind("SQL_", 0))
    {
        text = text.substr(4);
    }
    if (type.IsExactNumericType())
    {
        text += "(" + std::to_string(type.GetPrecision()) + "," + std::to_string(type.GetScale()) + ")";
    }
    if (type.IsIntegerType() && type.IsUnsigned())
    {
        text += " UNSIGNED";
    }
    if (SQLEngine::AE_NT_DEFAULT == in_value->GetNodeType())
    {
        text = "DEFAULT " + text;
    }
    return text;
}

// The values of a row as "(dump, dump, ...)".
inline std::string DmlRowDump(SQLEngine::AEValueList* in_row)
{
    std::string text = "(";
    for (uint32_t i = 0; i < in_row->GetChildCount(); ++i)
    {
        text += (0 == i) ? "" : ", ";
        text += DmlTypeDump(in_row->GetElement(i));
    }
    return text + ")";
}

} // namespace AEDmlTest
} // namespace Tests
} // namespace Varav

#endif
