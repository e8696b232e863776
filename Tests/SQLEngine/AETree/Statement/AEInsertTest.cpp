/*
 * Exercises the INSERT node of the algebra tree by building it by hand, without parsing any SQL,
 * and looking at what construction made of it. The first part holds small builders: a target table
 * and its column list are joined with a source that a callback creates, and a dump turns the
 * inserted rows into text that can be compared. The tests then run tables of cases through these
 * builders or assemble the node directly. They cover width and type checks, the recursion answer,
 * child layout, copying and very deep sources. Each test opens its own store, which must outlive
 * the trees built from it.
 */
#include "AETree/AETestPaths.h"
#include "AETree/Statement/AEDmlTestSupport.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEExistsPredicate.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Statement/AEInsert.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEDmlTest
{
namespace
{

using SQLEngine::AEInsert;
using SQLEngine::AERelationalExpr;

const std::string kInsertSeed = std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";

// A source is kept as a function rather than a finished tree because the statement takes ownership
// of what it is given. Calling it again yields a fresh tree, and nothing is built until the store
// exists.
typedef std::function<AutoPtr<AERelationalExpr>(DmlStore&)> InsertSource;

SharedPtr<SQLEngine::AEValueExpr> InsertMarker(DmlStore& io_store, uint16_t in_index)
{
    return SharedPtr<SQLEngine::AEValueExpr>(
        new SQLEngine::AEParameter(in_index, false, io_store.GetContext()));
}

// INSERT INTO STORE.<table> [(columns)] <source>, built as the statement builder builds it.
AutoPtr<AEInsert> BuildInsert(DmlStore& io_store, const char* in_table,
                              const std::vector<const char*>& in_columns, const InsertSource& in_source)
{
    // The columns are resolved against this very table object, so it has to exist before the loop
    // and is then moved, not copied, into the statement. A second table node here would leave the
    // named columns pointing outside the statement.
    AutoPtr<SQLEngine::AETable> table = io_store.Table("STORE", in_table);
    AutoPtr<SQLEngine::AEValueList> columns(new SQLEngine::AEValueList());
    // With no names given the list stays empty but is still passed on. The constructor takes an
    // empty list as "no column list" and refuses a null one.
    for (const char* column : in_columns)
    {
        columns->AddNode(ColumnOf(table.Get(), column));
    }
    // The checks under test run inside this constructor, so a case that expects an SQL error gets
    // it thrown from here and no statement comes back.
    return AutoPtr<AEInsert>(
        new AEInsert(std::move(table), std::move(columns), in_source(io_store), io_store.GetContext()));
}

// Every table constructor of the tree, in tree order, as row dumps separated by blanks.
std::string InsertedRowsDump(SQLEngine::AENode* in_source)
{
    std::string text;
    // The walk covers the whole source, including rows inside derived tables. That is what lets a
    // case show that such a row was left untouched, as well as that a directly inserted one was
    // typed.
    for (SQLEngine::AETreeWalker walker(in_source); walker.HasMore();)
    {
        SQLEngine::AENode* node = walker.GetNext();
        if (SQLEngine::AE_NT_TABLE_CONSTRUCTOR == node->GetNodeType())
        {
            // The blank goes in front of each row but the first, so two rows read "(A, B) (A, B)"
            // with nothing leading or trailing to upset an exact comparison.
            text += (text.empty() ? "" : " ") +
                    DmlRowDump(node->GetAsRelationalExpr()->GetAsTableConstructor()->GetOperand());
        }
    }
    return text;
}

// SELECT ... FROM (VALUES (...)) AS x(p, q, ...): a derived table over one row.
AutoPtr<AERelationalExpr> DerivedRow(std::vector<SharedPtr<SQLEngine::AEValueExpr>> in_values,
                                     std::vector<const char*> in_selected)
{
    AutoPtr<SQLEngine::AESubQuery> derived(
        new SQLEngine::AESubQuery(DmlRow(std::move(in_values)), varav_wstring("x"), false, true));
    std::vector<varav_wstring> names;
    // Names run on from 'p', one letter per value: two values give p and q. The letters end at
    // 'z', so this suits rows of up to eleven values.
    for (uint16_t i = 0; i < derived->GetColumnCount(); ++i)
    {
        names.push_back(varav_wstring(std::string(1, static_cast<char>('p' + i)).c_str()));
    }
    // The renaming has to come before the projection, which picks its columns by these names.
    derived->OverrideColumnNames(names, false);
    // Detach gives up ownership so that the same object can be held again through its base type;
    // the derived table is not copied.
    return DmlProject(AutoPtr<SQLEngine::AENamedRelationalExpr>(derived.Detach()), in_selected);
}

// The rows a statement inserts are measured against the target columns before anything else;
// then the target columns are checked for types and repeats, position by position, and each
// DEFAULT and numeric literal of the inserted rows takes its target column's type.
TEST(AEInsertTest, InsertedRowsAreCheckedAndTypedAgainstTheTargetColumns)
{
    struct Case
    {
        // Serves only as the trace label of a failing case. The tree comes from the table, columns
        // and source below it, so a change to the statement text alone changes nothing that is
        // tested.
        const char* m_sql;
        const char* m_table;
        // Empty stands for a statement without a column list, where the table's own columns set
        // the width and the types.
        std::vector<const char*> m_columns;
        InsertSource m_source;
        // The rows after construction, or the SQL error's key, parameters and state.
        const char* m_rows;
        // Null marks an accepted case and sends it down the branch that compares rows, so exactly
        // one of this and the rows text may be set.
        const char* m_key;
        // In the order the message takes them. A width error gives the target's width and then the
        // source's, so {"3", "2"} means three columns and two values; a type error gives the
        // column's type and then the value's.
        std::vector<std::string> m_params;
        const char* m_state;
    };
    const Case kCases[] = {
        {"INSERT INTO DEPTS VALUES (60, 'Ops', 1)",
         "DEPTS",
         {},
         [](DmlStore&) {
             // The literal 1 for BUDGET becomes DECIMAL(38,0), while a DEFAULT in the same place
             // becomes DECIMAL(12,2): the literal takes the column's kind of type but not its
             // precision and scale. The string stays CHAR and does not turn into the VARCHAR of
             // TITLE.
             return DmlRow({DmlInteger("60"), DmlString("Ops"), DmlInteger("1")});
         },
         "(INTEGER UNSIGNED, CHAR, DECIMAL(38,0))",
         nullptr,
         {},
         nullptr},
        // Narrower and wider rows, with and without a column list: the target's width first.
        {"INSERT INTO DEPTS VALUES (60, 'Ops')",
         "DEPTS",
         {},
         [](DmlStore&) {
             return DmlRow({DmlInteger("60"), DmlString("Ops")});
         },
         nullptr,
         "InvalidNumberInsertValues",
         {"3", "2"},
         "21S01"},
        {"INSERT INTO DEPTS VALUES (60, 'Ops', 1, 2)",
         "DEPTS",
         {},
         [](DmlStore&) {
             return DmlRow({DmlInteger("60"), DmlString("Ops"), DmlInteger("1"), DmlInteger("2")});
         },
         nullptr,
         "InvalidNumberInsertValues",
         {"3", "4"},
         "21S01"},
        {"INSERT INTO DEPTS (DEPT_ID, TITLE) VALUES (60, 'Ops', 1)",
         "DEPTS",
         {"DEPT_ID", "TITLE"},
         [](DmlStore&) {
             // The table has three columns and the row three values, yet the case fails, because
             // the list names two. The list, once given, replaces the table's width.
             return DmlRow({DmlInteger("60"), DmlString("Ops"), DmlInteger("1")});
         },
         nullptr,
         "InvalidNumberInsertValues",
         {"2", "3"},
         "21S01"},
        {"INSERT INTO DEPTS (DEPT_ID, TITLE, BUDGET) VALUES (60)",
         "DEPTS",
         {"DEPT_ID", "TITLE", "BUDGET"},
         [](DmlStore&) { return DmlRow({DmlInteger("60")}); },
         nullptr,
         "InvalidNumberInsertValues",
         {"3", "1"},
         "21S01"},
        {"INSERT INTO DEPTS (DEPT_ID) SELECT * FROM PEOPLE",
         "DEPTS",
         {"DEPT_ID"},
         [](DmlStore& io_store) { return DmlProject(io_store.Table("STORE", "PEOPLE")); },
         nullptr,
         "InvalidNumberInsertValues",
         {"1", "5"},
         "21S01"},
        // A column named twice.
        {"INSERT INTO DEPTS (DEPT_ID, DEPT_ID) VALUES (60, 61)",
         "DEPTS",
         {"DEPT_ID", "DEPT_ID"},
         [](DmlStore&) {
             return DmlRow({DmlInteger("60"), DmlInteger("61")});
         },
         nullptr,
         "DuplicateInsertColumn",
         {"DEPT_ID"},
         "42000"},
        {"INSERT INTO DEPTS (TITLE, DEPT_ID, TITLE) VALUES ('a', 1, 'b')",
         "DEPTS",
         {"TITLE", "DEPT_ID", "TITLE"},
         [](DmlStore&) {
             // The two TITLE entries stand apart with a valid column between them, so a check that
             // compared only neighbours would miss the repeat.
             return DmlRow({DmlString("a"), DmlInteger("1"), DmlString("b")});
         },
         nullptr,
         "DuplicateInsertColumn",
         {"TITLE"},
         "42000"},
        // A value the column cannot take; position 0 fails its type check before its repeat.
        {"INSERT INTO MOMENTS (ID, DT) VALUES (1, 2)",
         "MOMENTS",
         {"ID", "DT"},
         [](DmlStore&) {
             // Position 0 is fine and position 1 is not, which shows that checking goes on past
             // the first column.
             return DmlRow({DmlInteger("1"), DmlInteger("2")});
         },
         nullptr,
         "IncompatibleInsertType",
         {"SQL_TYPE_DATE", "SQL_SMALLINT"},
         "22018"},
        {"INSERT INTO MOMENTS (DT, DT) VALUES (1, 2)",
         "MOMENTS",
         {"DT", "DT"},
         [](DmlStore&) {
             return DmlRow({DmlInteger("1"), DmlInteger("2")});
         },
         nullptr,
         "IncompatibleInsertType",
         {"SQL_TYPE_DATE", "SQL_SMALLINT"},
         "22018"},
        // DEFAULT in every position, in the order the column list gives.
        {"INSERT INTO DEPTS VALUES (DEFAULT, 'x', DEFAULT)",
         "DEPTS",
         {},
         [](DmlStore&) {
             // A DEFAULT takes the type of the column it stands for, and the dump marks it with
             // the word DEFAULT. The string between the two keeps its own type.
             return DmlRow({DmlDefault(), DmlString("x"), DmlDefault()});
         },
         "(DEFAULT INTEGER, CHAR, DEFAULT DECIMAL(12,2))",
         nullptr,
         {},
         nullptr},
        {"INSERT INTO DEPTS VALUES (DEFAULT, DEFAULT, DEFAULT)",
         "DEPTS",
         {},
         [](DmlStore&) {
             return DmlRow({DmlDefault(), DmlDefault(), DmlDefault()});
         },
         "(DEFAULT INTEGER, DEFAULT VARCHAR, DEFAULT DECIMAL(12,2))",
         nullptr,
         {},
         nullptr},
        {"INSERT INTO DEPTS (BUDGET, DEPT_ID) VALUES (DEFAULT, DEFAULT)",
         "DEPTS",
         {"BUDGET", "DEPT_ID"},
         [](DmlStore&) {
             // The list reverses the table's order, so the types come out as DECIMAL(12,2) and
             // then INTEGER. Typing by table position would swap them.
             return DmlRow({DmlDefault(), DmlDefault()});
         },
         "(DEFAULT DECIMAL(12,2), DEFAULT INTEGER)",
         nullptr,
         {},
         nullptr},
        {"INSERT INTO DEPTS (TITLE) VALUES (DEFAULT)",
         "DEPTS",
         {"TITLE"},
         [](DmlStore&) { return DmlRow({DmlDefault()}); },
         "(DEFAULT VARCHAR)",
         nullptr,
         {},
         nullptr},
        // Parameter markers are typed by their target columns, in the order the list gives.
        {"INSERT INTO DEPTS (BUDGET, TITLE, DEPT_ID) VALUES (?, ?, ?)",
         "DEPTS",
         {"BUDGET", "TITLE", "DEPT_ID"},
         [](DmlStore& io_store) {
             return DmlRow({InsertMarker(io_store, 1), InsertMarker(io_store, 2), InsertMarker(io_store, 3)});
         },
         "(DECIMAL(12,2), VARCHAR, INTEGER)",
         nullptr,
         {},
         nullptr},
        {"INSERT INTO DEPTS VALUES (?, 'x', ?)",
         "DEPTS",
         {},
         [](DmlStore& io_store) {
             // Marker numbers count markers, not row positions. Marker 2 stands third in the row
             // and so gets BUDGET's DECIMAL(12,2), not the type of the second column.
             return DmlRow({InsertMarker(io_store, 1), DmlString("x"), InsertMarker(io_store, 2)});
         },
         "(INTEGER, CHAR, DECIMAL(12,2))",
         nullptr,
         {},
         nullptr},
        // Numeric literals take a type that fits (the column's own when it is exact numeric, with
        // the literal's precision and scale); others stay as they are.
        {"INSERT INTO NUMBERS (D, R, NUM, V) VALUES (1, 2.5, 3, 4)",
         "NUMBERS",
         {"D", "R", "NUM", "I"},
         [](DmlStore&)
         {
             // Four literals with four outcomes: 1 becomes DOUBLE, 2.5 becomes REAL, 3 becomes
             // NUMERIC(38,0) and 4 becomes INTEGER UNSIGNED. Approximate columns hand over their
             // type as it is, while the exact numeric one comes with precision 38 and scale 0.
             return DmlRow({DmlInteger("1"), DmlLiteral(SQLEngine::PS_LT_DECIMAL, "2.5"), DmlInteger("3"),
                            DmlInteger("4")});
         },
         "(DOUBLE, REAL, NUMERIC(38,0), INTEGER UNSIGNED)",
         nullptr,
         {},
         nullptr},
        {"INSERT INTO TEXTS (ID, V) VALUES (1, 2)",
         "TEXTS",
         {"ID", "V"},
         [](DmlStore&) {
             // The second literal keeps SMALLINT UNSIGNED, the type a small integer also shows in
             // the derived table cases below, where nothing retypes it.
             return DmlRow({DmlInteger("1"), DmlInteger("2")});
         },
         "(INTEGER UNSIGNED, SMALLINT UNSIGNED)",
         nullptr,
         {},
         nullptr},
        // Every row of a set operation over rows is an inserted row.
        {"INSERT INTO NUMBERS (ID, D) VALUES (1, 1) UNION ALL VALUES (2, 2)",
         "NUMBERS",
         {"ID", "D"},
         [](DmlStore&)
         {
             return AutoPtr<AERelationalExpr>(
                 new SQLEngine::AEUnion(nullptr, DmlRow({DmlInteger("1"), DmlInteger("1")}),
                                        DmlRow({DmlInteger("2"), DmlInteger("2")}), true));
         },
         "(INTEGER UNSIGNED, DOUBLE) (INTEGER UNSIGNED, DOUBLE)",
         nullptr,
         {},
         nullptr},
        // A wider row below a set operation is measured before any value is typed.
        {"INSERT INTO NUMBERS (ID, D) VALUES (1, 1) UNION ALL VALUES (2, 2, 2)",
         "NUMBERS",
         {"ID", "D"},
         [](DmlStore&)
         {
             // The left row fits and only the right one is too wide, so measuring just the first
             // operand of the union would let this through. The parameters name the width of the
             // offending row, 3.
             return AutoPtr<AERelationalExpr>(
                 new SQLEngine::AEUnion(nullptr, DmlRow({DmlInteger("1"), DmlInteger("1")}),
                                        DmlRow({DmlInteger("2"), DmlInteger("2"), DmlInteger("2")}), true));
         },
         nullptr,
         "InvalidNumberInsertValues",
         {"2", "3"},
         "21S01"},
        // A row of a derived table is no inserted row: whatever its width, it is left alone.
        {"INSERT INTO NUMBERS (D) SELECT p FROM (VALUES (1, 2)) AS x(p, q)",
         "NUMBERS",
         {"D"},
         [](DmlStore&) {
             // Two values against one target column raise no width error, because the width that
             // counts is that of the select list, which is 1. Both literals also keep SMALLINT
             // UNSIGNED even though the target column is DOUBLE.
             return DerivedRow({DmlInteger("1"), DmlInteger("2")}, {"p"});
         },
         "(SMALLINT UNSIGNED, SMALLINT UNSIGNED)",
         nullptr,
         {},
         nullptr},
        {"INSERT INTO NUMBERS (ID, D) SELECT p, q FROM (VALUES (1, 2)) AS x(p, q)",
         "NUMBERS",
         {"ID", "D"},
         [](DmlStore&) {
             // Here the inner row is exactly as wide as the target and is still not typed. It is
             // left alone because of where it stands, not because its width fails to match.
             return DerivedRow({DmlInteger("1"), DmlInteger("2")}, {"p", "q"});
         },
         "(SMALLINT UNSIGNED, SMALLINT UNSIGNED)",
         nullptr,
         {},
         nullptr},
    };
    DmlStore store(kInsertSeed);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        if (nullptr == c.m_key)
        {
            AutoPtr<AEInsert> insert = BuildInsert(store, c.m_table, c.m_columns, c.m_source);
            EXPECT_EQ(c.m_rows, InsertedRowsDump(insert->GetSource()));
            // Has no expectation of its own: an exception from it fails the test.
            insert->Validate();
            continue;
        }
        // Only construction runs inside the catcher, so the error must come from building the
        // statement and not from a later validation.
        const AEAlgebraTest::CaughtAlgebraError caught =
            AEAlgebraTest::CatchAlgebraError([&] { BuildInsert(store, c.m_table, c.m_columns, c.m_source); });
        EXPECT_EQ(c.m_key, caught.m_key);
        EXPECT_EQ(c.m_params, caught.m_params);
        EXPECT_EQ(c.m_state, caught.m_sqlState);
    }
}

// Whether the source reads the table the rows go into decides whether the source must be read
// whole before the first row goes in. What counts is the data engine's table, never the name
// the statement gives it.
TEST(AEInsertTest, TheSourceReadsTheTargetUnderAnyNameAtAnyDepth)
{
    struct Case
    {
        const char* m_sql;
        // The schema is part of each case because two of the tables share the name PEOPLE and
        // differ only in their schema.
        const char* m_schema;
        const char* m_table;
        std::vector<const char*> m_columns;
        InsertSource m_source;
        bool m_isRecursive;
    };
    const Case kCases[] = {
        {"INSERT INTO PEOPLE SELECT * FROM PEOPLE",
         "STORE",
         "PEOPLE",
         {},
         [](DmlStore& io_store) { return DmlProject(io_store.Table("STORE", "PEOPLE")); },
         true},
        {"INSERT INTO PEOPLE SELECT * FROM PEOPLE AS x",
         "STORE",
         "PEOPLE",
         {},
         [](DmlStore& io_store) { return DmlProject(io_store.Table("STORE", "PEOPLE", "x")); },
         true},
        {"INSERT INTO PEOPLE SELECT * FROM (SELECT * FROM PEOPLE AS y) AS z",
         "STORE",
         "PEOPLE",
         {},
         [](DmlStore& io_store)
         {
             // Two aliases and two projections lie between the statement and the target, so
             // neither the outer name nor the first level of the source gives the answer away.
             return DmlProject(AutoPtr<SQLEngine::AENamedRelationalExpr>(new SQLEngine::AESubQuery(
                 DmlProject(io_store.Table("STORE", "PEOPLE", "y")), varav_wstring("z"), false, true)));
         },
         true},
        {"INSERT INTO PEOPLE (ID) SELECT DEPT_ID FROM DEPTS WHERE EXISTS (SELECT * FROM PEOPLE AS q)",
         "STORE",
         "PEOPLE",
         {"ID"},
         [](DmlStore& io_store)
         {
             // The target appears only inside the filter's EXISTS and never among the relations
             // that supply rows. The search therefore has to enter boolean expressions as well as
             // relational ones.
             AutoPtr<AERelationalExpr> filtered(
                 new SQLEngine::AESelect(AutoPtr<AERelationalExpr>(io_store.Table("STORE", "DEPTS").Detach()),
                                         AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEExistsPredicate(
                                             DmlProject(io_store.Table("STORE", "PEOPLE", "q"))))));
             // The filter is wrapped in a derived table because the projection helper is given a
             // named relation, which a bare filter is not. The tree thus has one level more than
             // the statement text shows.
             AutoPtr<SQLEngine::AESubQuery> from(
                 new SQLEngine::AESubQuery(std::move(filtered), varav_wstring("f"), false, true));
             return DmlProject(AutoPtr<SQLEngine::AENamedRelationalExpr>(from.Detach()), {"DEPT_ID"});
         },
         true},
        // Another table under the target's name, and the target's name in another schema.
        {"INSERT INTO PEOPLE (ID) SELECT DEPT_ID FROM DEPTS AS PEOPLE",
         "STORE",
         "PEOPLE",
         {"ID"},
         [](DmlStore& io_store)
         { return DmlProject(io_store.Table("STORE", "DEPTS", "PEOPLE"), {"DEPT_ID"}); },
         false},
        {"INSERT INTO SALES.PEOPLE SELECT ID, DEPT_ID FROM STORE.PEOPLE",
         "SALES",
         "PEOPLE",
         {},
         [](DmlStore& io_store) {
             // STORE.PEOPLE has five columns, and two are selected to match the width of
             // SALES.PEOPLE. Without that the width check would reject the statement before
             // recursion could be asked about.
             return DmlProject(io_store.Table("STORE", "PEOPLE"), {"ID", "DEPT_ID"});
         },
         false},
        {"INSERT INTO PEOPLE (ID) VALUES (8)",
         "STORE",
         "PEOPLE",
         {"ID"},
         [](DmlStore&) { return DmlRow({DmlInteger("8")}); },
         false},
    };
    DmlStore store(kInsertSeed);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // Assembled in place because the shared builder always looks in the STORE schema, and one
        // case needs a target in SALES.
        AutoPtr<SQLEngine::AETable> table = store.Table(c.m_schema, c.m_table);
        AutoPtr<SQLEngine::AEValueList> columns(new SQLEngine::AEValueList());
        for (const char* column : c.m_columns)
        {
            columns->AddNode(ColumnOf(table.Get(), column));
        }
        AEInsert insert(std::move(table), std::move(columns), c.m_source(store), store.GetContext());
        EXPECT_EQ(c.m_isRecursive, insert.IsRecursive());

        // The answer is kept: a new source is not looked at.
        AutoPtr<AERelationalExpr> source = insert.TakeRightOperand();
        // The replacement is chosen to have the opposite answer. A recursive statement gets a
        // plain row, five times the literal 1 for PEOPLE, and a non-recursive one gets a select
        // from its own target, so working the answer out again would flip it.
        insert.SetRightOperand(c.m_isRecursive ? DmlRow(std::vector<SharedPtr<SQLEngine::AEValueExpr>>(
                                                     insert.GetTable()->GetColumnCount(), DmlInteger("1")))
                                               : DmlProject(store.Table(c.m_schema, c.m_table)));
        EXPECT_EQ(c.m_isRecursive, insert.IsRecursive());
    }
}

// Child 0 is the table and child 1 the source; the column list is child 2 only while it has
// entries. Code that walks the children must go by the child count and not assume three.
TEST(AEInsertTest, TheColumnListIsAChildOnlyWhenItNamesColumns)
{
    DmlStore store(kInsertSeed);
    AutoPtr<AEInsert> plain =
        BuildInsert(store, "DEPTS", {},
                    [](DmlStore&) {
                        return DmlRow({DmlInteger("1"), DmlString("a"), DmlInteger("2")});
                    });
    EXPECT_EQ(2u, plain->GetChildCount());
    EXPECT_EQ(plain->GetTable(), plain->GetChild(0));
    EXPECT_EQ(plain->GetSource(), plain->GetChild(1));
    // An index past the last child throws instead of returning null.
    EXPECT_THROW(plain->GetChild(2), SQLEngine::SEInvalidArgumentException);
    // The empty list is no child, but it is still held and can be asked for.
    EXPECT_EQ(0u, plain->GetInsertColumns()->GetChildCount());

    AutoPtr<AEInsert> named =
        BuildInsert(store, "DEPTS", {"TITLE"}, [](DmlStore&) { return DmlRow({DmlString("a")}); });
    EXPECT_EQ(3u, named->GetChildCount());
    EXPECT_EQ(named->GetInsertColumns(), named->GetChild(2));
    // The list answers with the statement as its parent, so it was adopted on construction and not
    // merely stored.
    EXPECT_EQ(named.Get(), named->GetInsertColumns()->GetParent());
    EXPECT_THROW(named->GetChild(3), SQLEngine::SEInvalidArgumentException);
    EXPECT_EQ(named.Get(), named->GetAsInsert());
    EXPECT_EQ(named.Get(), named->GetAsStatement());
    EXPECT_THROW(named->GetAsProcedure(), SQLEngine::SEInvalidOperationException);
    EXPECT_THROW(named->GetAsQuery(), SQLEngine::SEInvalidOperationException);
    EXPECT_EQ("AEInsert", named->GetLogString().GetAsUTF8());
    EXPECT_EQ(store.GetContext(), named->GetDataEngineContext());

    // The list is handed out and back; a second list, or none, is refused.
    EXPECT_THROW(named->SetInsertColumns(AutoPtr<SQLEngine::AEValueList>(new SQLEngine::AEValueList())),
                 SQLEngine::SEInvalidOperationException);
    // Taking the list leaves null behind and drops the child count to two, so a second take has
    // nothing to hand out and throws.
    AutoPtr<SQLEngine::AEValueList> list = named->TakeInsertColumns();
    EXPECT_EQ(nullptr, named->GetInsertColumns());
    EXPECT_EQ(2u, named->GetChildCount());
    EXPECT_THROW(named->TakeInsertColumns(), SQLEngine::SEInvalidOperationException);
    // The slot is free at this point, so null itself is what gets refused. That is why the
    // exception differs from the one for an occupied slot above.
    EXPECT_THROW(named->SetInsertColumns(AutoPtr<SQLEngine::AEValueList>()),
                 SQLEngine::SEInvalidArgumentException);
    named->SetInsertColumns(std::move(list));
    EXPECT_EQ(3u, named->GetChildCount());

    // Required parts.
    EXPECT_THROW(AEInsert(store.Table("STORE", "DEPTS"), AutoPtr<SQLEngine::AEValueList>(),
                          DmlRow({DmlInteger("1"), DmlString("a"), DmlInteger("2")}), store.GetContext()),
                 SQLEngine::SEInvalidArgumentException);
    // Everything but the table is supplied, so the missing table alone must cause the exception.
    EXPECT_THROW(AEInsert(AutoPtr<SQLEngine::AETable>(),
                          AutoPtr<SQLEngine::AEValueList>(new SQLEngine::AEValueList()),
                          DmlRow({DmlInteger("1")}), store.GetContext()),
                 SQLEngine::SEInvalidArgumentException);
}

// A copy reads its own table and source: the named columns point into the copy, which
// outlives the statement it was made from, validated and with the recursion answer kept.
TEST(AEInsertTest, ACopyStandsOnItsOwn)
{
    DmlStore store(kInsertSeed);
    AutoPtr<AEInsert> insert =
        BuildInsert(store, "PEOPLE", {"ID", "NAME"},
                    [](DmlStore& io_store) {
                        return DmlProject(io_store.Table("STORE", "PEOPLE", "x"), {"ID", "NAME"});
                    });
    // Asked before cloning, so that the statement already has its answer when the copy is made.
    EXPECT_TRUE(insert->IsRecursive());
    AutoPtr<SQLEngine::AENode> clone(insert->Clone());
    // Frees the original first. If the copy still pointed into the old tree, the checks below
    // would read released memory instead of passing by luck.
    insert.Clear();

    AEInsert* copy = clone->GetAsStatement()->GetAsInsert();
    ASSERT_EQ(3u, copy->GetChildCount());
    for (uint32_t i = 0; i < copy->GetChildCount(); ++i)
    {
        EXPECT_EQ(copy, copy->GetChild(i)->GetParent());
    }
    for (uint32_t i = 0; i < copy->GetInsertColumns()->GetChildCount(); ++i)
    {
        // The columns must follow the copied table. Cloning the list by itself would leave them
        // naming the table of the statement that was just freed.
        EXPECT_EQ(copy->GetTable(),
                  copy->GetInsertColumns()->GetElement(i)->GetAsColumn()->GetNamedRelationalExpr());
    }
    EXPECT_TRUE(copy->IsRecursive());
    copy->Validate();
    EXPECT_EQ("NAME", AEAlgebraTest::NameOf(copy->GetInsertColumns()->GetElement(1)));
}

// As many rows joined by UNION ALL as the parser lets through, and far more, and the target
// read at the bottom of a nest of derived tables as deep as the parser lets through: built,
// typed, checked, copied and freed on a small stack.
TEST(AEInsertTest, DeepSourcesAreHandledOnASmallStack)
{
    DmlStore store(kInsertSeed);
    for (uint32_t depth : {SQLEngine::PS_MAX_PARSE_TREE_DEPTH, 20000u})
    {
        SCOPED_TRACE(depth);
        const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
            [&]
            {
                // INSERT INTO NUMBERS (ID, D) VALUES (1, 1) UNION ALL VALUES (1, 1) UNION ALL ...
                AutoPtr<AEInsert> rows = BuildInsert(
                    store, "NUMBERS", {"ID", "D"},
                    [&](DmlStore&)
                    {
                        AutoPtr<AERelationalExpr> chain = DmlRow({DmlInteger("1"), DmlInteger("1")});
                        // Starts at 1 because the chain already holds one row: a depth of 20000
                        // gives 20000 rows under 19999 unions.
                        for (uint32_t i = 1; i < depth; ++i)
                        {
                            // The whole chain so far becomes the left operand, so the tree grows
                            // by one level per row instead of staying balanced. The new union is
                            // finished before Attach runs, and by then it owns the old chain.
                            chain.Attach(new SQLEngine::AEUnion(
                                nullptr, std::move(chain), DmlRow({DmlInteger("1"), DmlInteger("1")}), true));
                        }
                        return chain;
                    });
                uint32_t typed = 0;
                for (SQLEngine::AETreeWalker walker(rows->GetSource()); walker.HasMore();)
                {
                    SQLEngine::AENode* node = walker.GetNext();
                    if ((SQLEngine::AE_NT_TABLE_CONSTRUCTOR == node->GetNodeType()) &&
                        ("(INTEGER UNSIGNED, DOUBLE)" ==
                         DmlRowDump(node->GetAsRelationalExpr()->GetAsTableConstructor()->GetOperand())))
                    {
                        ++typed;
                    }
                }
                // Counts only rows whose dump shows the target types, so a row that was skipped or
                // left as SMALLINT UNSIGNED makes the number fall short.
                EXPECT_EQ(depth, typed);
                EXPECT_FALSE(rows->IsRecursive());
                rows->Validate();
                AutoPtr<SQLEngine::AENode> rowsCopy(rows->Clone());
                // The original is freed here and the copies at the end of the lambda, so releasing
                // these deep trees also happens on the small stack.
                rows.Clear();

                // INSERT INTO PEOPLE SELECT * FROM (SELECT * FROM (... PEOPLE AS y ...) AS z) AS z, as
                // deep as the parser lets through: a column of a derived table reads its type
                // through every level below.
                const uint32_t nesting = std::min(depth, SQLEngine::PS_MAX_PARSE_TREE_DEPTH);
                // The nest is capped at the parser's depth, unlike the chain of rows, so the 20000
                // round does not make it any deeper than that limit.
                AutoPtr<AEInsert> nested = BuildInsert(
                    store, "PEOPLE", {},
                    [&](DmlStore& io_store)
                    {
                        // The target sits at the very bottom under another name, so the recursion
                        // answer is found only by going through every level.
                        AutoPtr<AERelationalExpr> chain = DmlProject(io_store.Table("STORE", "PEOPLE", "y"));
                        for (uint32_t i = 1; i < nesting; ++i)
                        {
                            // Each round adds a derived table and a projection over it. The alias
                            // z can be used again because each level is a scope of its own.
                            chain = DmlProject(
                                AutoPtr<SQLEngine::AENamedRelationalExpr>(new SQLEngine::AESubQuery(
                                    std::move(chain), varav_wstring("z"), false, true)));
                        }
                        return chain;
                    });
                EXPECT_TRUE(nested->IsRecursive());
                AutoPtr<SQLEngine::AENode> nestedCopy(nested->Clone());
                nested.Clear();
                // The original is already gone, so the copy has to answer from what it owns.
                EXPECT_TRUE(nestedCopy->GetAsStatement()->GetAsInsert()->IsRecursive());
            });
        EXPECT_EQ("", failure);
    }
}

} // namespace
} // namespace AEDmlTest
} // namespace Tests
} // namespace Varav
