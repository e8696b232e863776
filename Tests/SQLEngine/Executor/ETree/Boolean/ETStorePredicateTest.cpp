// Conditions and scalar sub-queries in trees over the seeded store's tables: a selection over
// STORE.PEOPLE (ID, NAME, CITY, AGE, DEPT_ID) keeps the rows SQLite keeps for the same WHERE
// clause (ExecutionPredicates.test).
#include "Executor/ETree/ETTreeFixture.h"
#include "Executor/ETree/ETValueTestNodes.h"
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/Executor/ETree/Boolean/ETAnd.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETExistsPredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETInVLPredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNot.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNullPredicate.h"
#include "SQLEngine/Executor/ETree/Relational/ETSelect.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETNull.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Executor/ETree/Value/ETValueSubQuery.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace Varav
{
namespace Tests
{
namespace ETTreeTest
{
namespace
{

using ETValueTest::CatchETError;
using ETValueTest::MakeType;
using namespace Varav::SQLEngine;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

// One letter per column of PEOPLE in table order, handed to ETRunTree to read the rows; it must
// stay in step with the column numbers below.
const char* const kStorePeopleLetters = "ITTII";
// Column numbers count from 0 in the order of the table. StoreIds also uses this one as an index
// into a result row, which works because the selection passes on all columns.
const uint16_t kStorePeopleId = 0;
const uint16_t kStorePeopleName = 1;
const uint16_t kStorePeopleCity = 2;
const uint16_t kStorePeopleAge = 3;
const uint16_t kStorePeopleDept = 4;

// The reference is tied to one table object by raw pointer, so it has to be built against the same
// instance that the selection scans.
SharedPtr<ETValueExpr> StoreColumn(ETRelationalExpr* in_table, uint16_t in_column)
{
    return SharedPtr<ETValueExpr>(new ETColumnRef(in_table, in_column, false));
}

// A null text gives an ETNull node, in which case the SQL type is ignored; otherwise the text is
// parsed as a literal of that type.
SharedPtr<ETValueExpr> StoreLiteral(int16_t in_sqlType, const char* in_text)
{
    if (nullptr == in_text)
    {
        return SharedPtr<ETValueExpr>(new ETNull());
    }
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType);
    return SharedPtr<ETValueExpr>(ETLiteralFactory::MakeNewLiteral(varav_wstring(in_text), type.Get()));
}

// Both operands are compared as in_sqlType, so the caller picks a type that suits the column, such
// as SMALLINT for AGE. The column metadata is a default one that names no collation.
AutoPtr<ETBooleanExpr> StoreCompare(SEComparisonType in_type, int16_t in_sqlType,
                                    SharedPtr<ETValueExpr> in_left, SharedPtr<ETValueExpr> in_right)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType);
    return ETComparisonFactory::MakeNewComparison(in_type, type.Get(), DSI::DSIColumnMetadata(), in_left,
                                                  in_right, nullptr, false);
}

// The data engine's equality of two INTEGER values.
class StoreIntegerEqual : public DSIExtBinaryBooleanFunctor
{
public:
    // Reads both buffers as 32-bit integers, so both sides must have been fetched as INTEGER. It
    // answers only true or false and does not look for NULL; the unknown result for a NULL item
    // has to come from ETInVLPredicate.
    ETBoolean Evaluate() override
    {
        const int32_t left = *static_cast<int32_t*>(m_leftData->GetSqlData()->GetBuffer());
        const int32_t right = *static_cast<int32_t*>(m_rightData->GetSqlData()->GetBuffer());
        return (left == right) ? ET_TRUE : ET_FALSE;
    }
};

// Builds value IN (items) over INTEGER literals; a null pointer among the items becomes a NULL
// item.
AutoPtr<ETBooleanExpr> StoreInList(SharedPtr<ETValueExpr> in_value, const std::vector<const char*>& in_items)
{
    AutoPtr<ETValueList> list(new ETValueList());
    for (const char* item : in_items)
    {
        list->AddNode(StoreLiteral(SQL_INTEGER, item));
    }
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    return AutoPtr<ETBooleanExpr>(
        new ETInVLPredicate(type.Get(), in_value, std::move(list), new StoreIntegerEqual()));
}

// The IDs (column 0) of the rows, sorted.
std::vector<std::string> StoreIds(const std::vector<ETTextRow>& in_rows)
{
    std::vector<std::string> ids;
    for (const ETTextRow& row : in_rows)
    {
        ids.push_back(row[kStorePeopleId]);
    }
    // The order is that of text, not of numbers, so "10" would come before "2". That does no harm,
    // because the expected IDs are sorted the same way and only the set of rows is compared.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// All values of the record are taken as IDs, so a record used here must select the ID column
// alone.
std::vector<std::string> StoreRecordIds(const char* in_record)
{
    std::vector<std::string> ids = ETReadCorpusRecord("ExecutionPredicates.test", in_record).values;
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The condition is a function and not a finished node because its column references need the table
// object, which is created anew for each tree.
struct StoreCase
{
    const char* m_record;
    std::function<AutoPtr<ETBooleanExpr>(ETRelationalExpr*)> m_condition;
};

const StoreCase kStoreCases[] = {
    {"AgeEqualsNull",
     [](ETRelationalExpr* t)
     {
         // AGE = NULL is unknown for each row, and a selection keeps a row only when its condition
         // is true, so nothing may come back.
         return StoreCompare(SE_COMP_EQUAL, SQL_SMALLINT, StoreColumn(t, kStorePeopleAge),
                             StoreLiteral(SQL_SMALLINT, nullptr));
     }},
    {"NotAgeEquals27",
     [](ETRelationalExpr* t)
     {
         // A row whose AGE is NULL must stay out: the comparison is unknown and NOT leaves unknown
         // as it is. Treating unknown as false would wrongly let the row in.
         return AutoPtr<ETBooleanExpr>(
             new ETNot(StoreCompare(SE_COMP_EQUAL, SQL_SMALLINT, StoreColumn(t, kStorePeopleAge),
                                    StoreLiteral(SQL_SMALLINT, "27"))));
     }},
    {"AgeNotEquals27",
     [](ETRelationalExpr* t)
     {
         // Logically the same condition as the one before, but answered by the comparison itself
         // without an ETNot above it.
         return StoreCompare(SE_COMP_NOT_EQUAL, SQL_SMALLINT, StoreColumn(t, kStorePeopleAge),
                             StoreLiteral(SQL_SMALLINT, "27"));
     }},
    {"AgeGreaterThanOrEqual34",
     [](ETRelationalExpr* t)
     {
         return StoreCompare(SE_COMP_GE, SQL_SMALLINT, StoreColumn(t, kStorePeopleAge),
                             StoreLiteral(SQL_SMALLINT, "34"));
     }},
    {"NameIsNull",
     [](ETRelationalExpr* t)
     {
         AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
         return AutoPtr<ETBooleanExpr>(
             new ETNullPredicate(type.Get(), StoreColumn(t, kStorePeopleName), false));
     }},
    {"NameIsNotNull",
     [](ETRelationalExpr* t)
     {
         AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
         // IS NOT NULL is put together from NOT and IS NULL. The inner predicate is always true or
         // false, so here NOT does flip each row.
         return AutoPtr<ETBooleanExpr>(new ETNot(AutoPtr<ETBooleanExpr>(
             new ETNullPredicate(type.Get(), StoreColumn(t, kStorePeopleName), false))));
     }},
    {"InListWithNull",
     [](ETRelationalExpr*) {
         // 1 matches neither NULL nor 2, but the NULL might have been 1, so the result is unknown
         // and no row is kept. The table is not used, as the condition is the same for all rows.
         return StoreInList(StoreLiteral(SQL_INTEGER, "1"), {nullptr, "2"});
     }},
    {"NotInListWithNull",
     [](ETRelationalExpr*) {
         // Tells unknown from false, which the case before cannot: NOT false would keep the whole
         // table, NOT unknown keeps nothing.
         return AutoPtr<ETBooleanExpr>(
             new ETNot(StoreInList(StoreLiteral(SQL_INTEGER, "1"), {nullptr, "2"})));
     }},
    {"InListWithNullAndMatch",
     [](ETRelationalExpr* t) {
         // A match outweighs the NULL that stands before it: DEPT_ID 20 gives true, any other
         // department gives unknown and is dropped.
         return StoreInList(StoreColumn(t, kStorePeopleDept), {nullptr, "20"});
     }},
};

class ETStorePredicateTest : public ETTreeFixture
{
protected:
    // SELECT * FROM PEOPLE WHERE <the condition over the table>.
    AutoPtr<ETRelationalExpr>
    SelectPeople(const std::function<AutoPtr<ETBooleanExpr>(ETRelationalExpr*)>& in_condition,
                 const TestStore::TestStoreTableKnobs& in_knobs = {})
    {
        AutoPtr<ETRelationalExpr> people = Table("STORE", "PEOPLE", false, in_knobs);
        // The condition is built while people still owns the table. The move on the next line
        // hands over ownership but leaves the object where it is, so the column references keep
        // pointing at the table being scanned.
        AutoPtr<ETBooleanExpr> condition = in_condition(people.Get());
        return AutoPtr<ETRelationalExpr>(new ETSelect(std::move(people), std::move(condition)));
    }
};

TEST_F(ETStorePredicateTest, ASelectionKeepsTheRowsSQLiteKeeps)
{
    for (const StoreCase& c : kStoreCases)
    {
        SCOPED_TRACE(c.m_record);
        AutoPtr<ETRelationalExpr> tree = SelectPeople(c.m_condition);
        // ETRunTree executes the tree and returns its rows as text, which are then reduced to IDs
        // for comparison with the recorded answer.
        EXPECT_EQ(StoreRecordIds(c.m_record), StoreIds(ETRunTree(tree.Get(), kStorePeopleLetters)));
    }
}

// A data engine that stores empty strings as NULL: the empty NAME of row 7 counts as NULL too
// (SQLite has no such mode; its answer for NAME IS NULL is row 5 alone).
TEST_F(ETStorePredicateTest, AnEmptyNameIsNullWhereEmptyStringsAreNull)
{
    AutoPtr<ETRelationalExpr> tree = SelectPeople(
        [](ETRelationalExpr* t)
        {
            AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
            // The last argument makes an empty string count as NULL; the NameIsNull case passes
            // false for the same column.
            return AutoPtr<ETBooleanExpr>(
                new ETNullPredicate(type.Get(), StoreColumn(t, kStorePeopleName), true));
        });
    EXPECT_EQ((std::vector<std::string>{"5", "7"}), StoreIds(ETRunTree(tree.Get(), kStorePeopleLetters)));
}

// EXISTS (SELECT * FROM PEOPLE WHERE ID = 3): its one row has AGE NULL, and each evaluation
// stops at that row (three moves of the inner table, never the whole table).
TEST_F(ETStorePredicateTest, ExistsOverAOneRowSubQueryIsTrueAndReadsOneRow)
{
    TestStore::TestStoreTableKnobs knobs;
    // The counters are shared, so they can still be read here once the knobs have gone into the
    // table.
    knobs.counters = std::make_shared<TestStore::TestStoreTableCounters>();
    AutoPtr<ETRelationalExpr> tree = SelectPeople(
        [&](ETRelationalExpr*)
        {
            // Only this inner selection gets the knobs, so moves of the outer PEOPLE table are not
            // counted. The outer table passed to the lambda goes unused, which makes the sub-query
            // uncorrelated.
            AutoPtr<ETRelationalExpr> inner = SelectPeople(
                [](ETRelationalExpr* t)
                {
                    return StoreCompare(SE_COMP_EQUAL, SQL_INTEGER, StoreColumn(t, kStorePeopleId),
                                        StoreLiteral(SQL_INTEGER, "3"));
                },
                knobs);
            return AutoPtr<ETBooleanExpr>(new ETExistsPredicate(std::move(inner)));
        });
    EXPECT_EQ(StoreRecordIds("ExistsAllNullRow"), StoreIds(ETRunTree(tree.Get(), kStorePeopleLetters)));
    // Seven outer rows with 3 moves each make 21. An answer kept from the first evaluation would
    // leave the count at 3, and a scan that ran on past the match would push it above 21.
    EXPECT_EQ(7u * 3u, knobs.counters->moves);
}

// (SELECT ID FROM PEOPLE WHERE ...) as a value: no row is NULL, two rows are 21000.
TEST_F(ETStorePredicateTest, AScalarSubQueryOfNoRowIsNullAndOfTwoRowsFails)
{
    // Both settings must give the same results, as neither sub-query refers to an outer row.
    for (bool correlated : {false, true})
    {
        SCOPED_TRACE(correlated ? "correlated" : "uncorrelated");
        AutoPtr<SqlTypeMetadata> id = MakeType(SQL_INTEGER);
        AutoPtr<ETRelationalExpr> none = SelectPeople(
            [](ETRelationalExpr* t)
            {
                return StoreCompare(SE_COMP_EQUAL, SQL_INTEGER, StoreColumn(t, kStorePeopleId),
                                    StoreLiteral(SQL_INTEGER, "99"));
            });
        ETValueSubQuery noRow(std::move(none), id.Get(), correlated);
        noRow.Open();
        ETDataRequest request;
        request.CreateSqlData(id.Get(), true);
        request.SetMaxSize(-1);
        noRow.RetrieveData(request);
        // The second value of the record is the one compared, and it has to read "NULL" for a
        // sub-query without rows.
        EXPECT_EQ(ETReadCorpusRecord("ExecutionPredicates.test", "ScalarSubQueryNoRow").values[1],
                  request.GetSqlData()->IsNull() ? "NULL" : "a value");
        noRow.Close();

        AutoPtr<ETRelationalExpr> oslo = SelectPeople(
            [](ETRelationalExpr* t)
            {
                AutoPtr<SqlTypeMetadata> text = MakeType(SQL_VARCHAR);
                return StoreCompare(SE_COMP_EQUAL, SQL_VARCHAR, StoreColumn(t, kStorePeopleCity),
                                    SharedPtr<ETValueExpr>(
                                        ETLiteralFactory::MakeNewLiteral(varav_wstring("Oslo"), text.Get())));
            });
        ETValueSubQuery twoRows(std::move(oslo), id.Get(), correlated);
        // Open and RetrieveData are both inside the guarded call, so the test does not depend on
        // which of them notices the second row.
        ETValueTest::CaughtETError caught = CatchETError(
            [&]
            {
                twoRows.Open();
                twoRows.RetrieveData(request);
            });
        EXPECT_EQ("21000", caught.m_sqlState);
        EXPECT_EQ("ValueSubQueryRows", caught.m_key);
        // The node is closed after the failure too, so an error in the middle of reading must
        // leave it in a state that can be closed.
        twoRows.Close();
    }
}

} // namespace
} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav
