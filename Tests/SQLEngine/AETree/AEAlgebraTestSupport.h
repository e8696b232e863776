// Small tables, value leaves and execution relations for the tests of the algebra's value and
// relational nodes.
#ifndef VARAV_TESTS_SQLENGINE_AEALGEBRATESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_AEALGEBRATESTSUPPORT_H

#include "DSIExt/EngineTestSupport.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Common/SmallStack.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <stdexcept>

#include <functional>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{

using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

// One column of a test table: name, SQL type, sign and nullability.
struct ColumnSpec
{
    // Plain narrow text. NamedTable widens it and uses it for both the column's name and its
    // label.
    const char* m_name;
    // The ODBC type code handed to the type factory, for example 4 for INTEGER and 12 for VARCHAR.
    int16_t m_type;
    bool m_isUnsigned;
    // The ODBC nullability code, copied as it is into the column metadata: 0 for no nulls, 1 for
    // nullable, 2 for unknown.
    int32_t m_nullable;
};

// A table whose columns carry the given names and types.
class NamedTable : public FakeTable
{
public:
    // The base class gets an empty column list because the real columns live in m_columns and
    // reach callers through the GetSelectColumns override. Columns keep the order of in_columns,
    // and an empty vector gives a table without columns.
    NamedTable(const char* in_catalog, const char* in_schema, const char* in_name,
               const std::vector<ColumnSpec>& in_columns)
        : FakeTable(in_catalog, in_schema, in_name, {}), m_columns(new DSI::DSIResultSetColumns(true))
    {
        for (const ColumnSpec& spec : in_columns)
        {
            // The type is held by an AutoPtr until the column is built, since its length is still
            // needed for the column metadata below.
            AutoPtr<Support::SqlTypeMetadata> type =
                Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(spec.m_type,
                                                                                        spec.m_isUnsigned);
            DSI::DSIColumnMetadata* columnMetadata = new DSI::DSIColumnMetadata();
            columnMetadata->m_name = varav_wstring(spec.m_name);
            columnMetadata->m_label = varav_wstring(spec.m_name);
            columnMetadata->m_tableName = varav_wstring(in_name);
            columnMetadata->m_nullable = spec.m_nullable;
            columnMetadata->m_unnamed = false;
            // The length must be read before the type is detached on the next line, because
            // afterwards the AutoPtr no longer holds it.
            columnMetadata->m_columnLength = type->GetLengthOrIntervalPrecision();
            m_columns->AddColumn(new DSI::DSIResultSetColumn(type.Detach(), columnMetadata));
        }
    }

    // The pointer is borrowed: the table keeps the columns, so it is good only as long as the
    // table lives.
    DSI::IColumns* GetSelectColumns() override { return m_columns.Get(); }

private:
    AutoPtr<DSI::DSIResultSetColumns> m_columns;
};

// Gives the table as the result set type that AETable is built from, so a test can hand it
// straight to a node.
inline SharedPtr<SQLEngine::DSIExtResultSet> MakeTable(const char* in_catalog, const char* in_schema,
                                                       const char* in_name,
                                                       const std::vector<ColumnSpec>& in_columns)
{
    return SharedPtr<SQLEngine::DSIExtResultSet>(new NamedTable(in_catalog, in_schema, in_name, in_columns));
}

// The table K.S.T with the columns A (INTEGER, nullable), b (VARCHAR, not null) and
// "my col" (INTEGER UNSIGNED, not null).
inline AutoPtr<SQLEngine::AETable> MakeSampleTable()
{
    return AutoPtr<SQLEngine::AETable>(new SQLEngine::AETable(
        MakeTable("K", "S", "T", {{"A", 4, false, 1}, {"b", 12, false, 0}, {"my col", 4, true, 0}})));
}

// A value leaf with a name and a type, for lists and relations over values.
class TestValueExpr final : public SQLEngine::AETerminalExprT<SQLEngine::AEValueExpr>
{
public:
    // A null name leaves the leaf unnamed and type 0 leaves it without type metadata, so tests can
    // also build leaves that lack either one.
    TestValueExpr(const char* in_name, int16_t in_type)
    {
        if (nullptr != in_name)
        {
            SetName(varav_wstring(in_name));
        }
        if (0 != in_type)
        {
            SetMetadata(Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_type));
        }
    }

    // The class adds no fields of its own, so copying the base part is the whole copy. Clone
    // relies on this.
    TestValueExpr(const TestValueExpr& in_other)
        : SQLEngine::AETerminalExprT<SQLEngine::AEValueExpr>(in_other)
    {
    }

    // The visitor interface has no method for this test class, so the leaf goes to the catch-all
    // visit.
    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    SQLEngine::AENode* Clone() const override { return new TestValueExpr(*this); }
    // The leaf passes for a literal, so code that branches on the node type takes its literal
    // path.
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_LITERAL; }
    varav_wstring GetLogString() const override { return varav_wstring("TestValueExpr"); }

    using SQLEngine::AEValueExpr::ColumnMetadata;
};

// The default type 4 is INTEGER. Passing 0 gives a leaf without metadata, as the constructor skips
// it.
inline SharedPtr<SQLEngine::AEValueExpr> Value(const char* in_name, int16_t in_type = 4)
{
    return SharedPtr<SQLEngine::AEValueExpr>(new TestValueExpr(in_name, in_type));
}

// An execution relation of the given kind over the given columns.
class TestETRelation final : public SQLEngine::ETRelationalExpr
{
public:
    // The columns are borrowed and not freed here, so the caller must keep them alive for as long
    // as the relation is used.
    TestETRelation(SQLEngine::ETNodeType in_type, DSI::IColumns* in_columns)
        : m_type(in_type), m_columns(in_columns)
    {
    }

    SQLEngine::ETNodeType GetNodeType() const override { return m_type; }
    DSI::IColumn* GetColumn(uint16_t in_column) override { return m_columns->GetColumn(in_column); }
    // The count is narrowed to 16 bits, so a test must stay below 65536 columns for it to be
    // right.
    uint16_t GetColumnCount() override { return static_cast<uint16_t>(m_columns->GetColumnCount()); }

    void AcceptVisitor(SQLEngine::ETNodeVisitor*) override {}
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("TestETRelation"); }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    // The relation only describes columns and holds no rows. Opening it changes nothing, IsOpen
    // stays false, and moving or retrieving data answers false.
    void Open(DSI::DSICursorType) override {}
    void Close() override {}
    bool IsOpen() const override { return false; }
    void Reset() override {}
    uint64_t GetRowCount() override { return 0; }
    bool IsOffsetSupported() override { return false; }
    bool RetrieveData(uint16_t, SQLEngine::ETDataRequest&) override { return false; }

protected:
    bool DoMove(const SQLEngine::ETMoveRequest&) override { return false; }

private:
    SQLEngine::ETNodeType m_type;
    DSI::IColumns* m_columns;
};

// The message key and parameters of the ErrorException that the call throws.
struct CaughtAlgebraError
{
    std::string m_key;
    std::vector<std::string> m_params;
    std::string m_sqlState;
};

// Only an ErrorException is turned into a result; an exception of another type passes on to the
// caller. When nothing is thrown, a non-fatal failure is recorded and empty strings come back, so
// the caller's own comparisons still run.
inline CaughtAlgebraError CatchAlgebraError(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const Support::ErrorException& e)
    {
        // The texts are copied out as plain strings because the exception is gone once the handler
        // is left.
        CaughtAlgebraError caught{
            e.GetMessageKeyOrText().GetAsUTF8(), {}, Support::SQLState(e.GetStateKey()).c_str()};
        for (const varav_wstring& param : e.GetMessageParams())
        {
            caught.m_params.push_back(param.GetAsUTF8());
        }
        return caught;
    }
    ADD_FAILURE() << "nothing was thrown";
    return CaughtAlgebraError{"", {}, ""};
}

// The refusal as one line: "error KEY STATE: param, param, ...".
inline std::string AlgebraErrorText(const Support::ErrorException& in_error)
{
    std::string text = "error " + in_error.GetMessageKeyOrText().GetAsUTF8() + " " +
                       Support::SQLState(in_error.GetStateKey()).c_str() + ":";
    // The first parameter follows the colon after a space and later ones after a comma. Two
    // parameters a and b give "error KEY STATE: a, b", and none leaves the text ending at the
    // colon.
    const char* separator = " ";
    for (const varav_wstring& param : in_error.GetMessageParams())
    {
        text += separator + param.GetAsUTF8();
        separator = ", ";
    }
    return text;
}

// Runs the call on a thread made with the attributes and gives what it threw (empty when nothing).
inline std::string RunOnThreadOf(const pthread_attr_t& in_attributes, const std::function<void()>& in_call)
{
    // Call and outcome travel through this struct on the caller's stack. That holds because the
    // thread is joined before the function returns.
    struct Work
    {
        const std::function<void()>* m_call;
        std::string m_failure;
    } work{&in_call, ""};
    pthread_t thread;
    // pthread_create takes a plain function pointer, so the lambda captures nothing and gets its
    // data through the void pointer.
    EXPECT_EQ(0, pthread_create(
                     &thread, &in_attributes,
                     [](void* in_work) -> void*
                     {
                         Work* w = static_cast<Work*>(in_work);
                         try
                         {
                             (*w->m_call)();
                         }
                         catch (const Support::ErrorException& e)
                         {
                             // An exception that left the thread function would end the whole
                             // process, so it is turned into text here: the message key for an
                             // ErrorException, what() for a standard exception.
                             w->m_failure = e.GetMessageKeyOrText().GetAsUTF8();
                         }
                         catch (const std::exception& e)
                         {
                             w->m_failure = e.what();
                         }
                         return nullptr;
                     },
                     &work));
    // The join must come before m_failure is read: it ensures that the thread has finished writing
    // it and no longer uses the struct.
    pthread_join(thread, nullptr);
    return work.m_failure;
}

// Runs the call on a thread with a small stack (SmallStackBytes) and gives what it threw
// (empty when nothing).
inline std::string RunAlgebraOnSmallStack(const std::function<void()>& in_call)
{
    pthread_attr_t attributes;
    EXPECT_EQ(0, pthread_attr_init(&attributes));
    // The size applies to the new thread alone, so the test's own thread keeps its normal stack
    // and can report the outcome.
    EXPECT_EQ(0, pthread_attr_setstacksize(&attributes, SmallStackBytes()));
    const std::string failure = RunOnThreadOf(attributes, in_call);
    pthread_attr_destroy(&attributes);
    return failure;
}

// GetName fills an output parameter. This wraps it so that a test can compare the name in a single
// expression.
inline std::string NameOf(DSI::IColumn* in_column)
{
    varav_wstring name;
    in_column->GetName(name);
    return name.GetAsUTF8();
}

} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav

#endif
