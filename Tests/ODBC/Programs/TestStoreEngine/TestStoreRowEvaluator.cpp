/*
 * Computes condition trees over rows of the store's tables in three-valued logic, and orders or
 * deduplicates values the way the engine does. CanEvaluate walks a tree first and admits just the
 * shapes that Evaluate can compute. Evaluate does not repeat those checks, so it needs a condition
 * that the same evaluator has accepted. Both resolve columns through FindColumn, whose table index
 * is a position in the constructor's list, and the rows handed to Evaluate must stand in that same
 * order. DistinctRows is independent of this path and sorts with a key order over all columns.
 */
#include "TestStoreRowEvaluator.h"

#include "TestStoreKeyOrder.h"
#include "TestStoreTable.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSITypeUtilities.h"
#include "DSI/ICollation.h"
#include "DSI/ICollator.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/AETree/Boolean/AEOr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

namespace
{

// Narrow and wide text are two kinds: their values are bytes in two encodings, which one
// collator cannot compare with each other, so a comparison of a narrow with a wide column is left
// to the engine, which converts one side first.
const int kEvaluatorInteger = 1;
const int kEvaluatorText = 2;
const int kEvaluatorWideText = 3;

// The kind that decides how a column's values are read and compared. 0 means that they are not
// compared here; IsComparableOperand also starts from 0 as "no kind yet", so a real kind must
// never be 0.
int EvaluatorKindOf(const TestStoreSeedColumn& in_column)
{
    switch (in_column.sqlType)
    {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
        return kEvaluatorInteger;
    case SQL_BIGINT:
        // An unsigned BIGINT beyond the signed range has no int64_t: its comparisons and sorts
        // are left to the engine.
        return in_column.isUnsigned ? 0 : kEvaluatorInteger;
    // A case-blind column gets no kind, since CompareValues compares text under the default
    // collation and not under the column's own.
    case SQL_VARCHAR:
        return in_column.ignoresCase ? 0 : kEvaluatorText;
    case SQL_WVARCHAR:
        return in_column.ignoresCase ? 0 : kEvaluatorWideText;
    default:
        return 0;
    }
}

bool EvaluatorIsText(int in_kind)
{
    return (kEvaluatorText == in_kind) || (kEvaluatorWideText == in_kind);
}

// Widens a value to int64_t by the column's type, so that columns of different widths and signs
// can be compared. The value must not be NULL. The byte 0xFF reads as 255 in an unsigned TINYINT
// and as -1 in a signed one.
int64_t EvaluatorReadInteger(const SqlData* in_value, const TestStoreSeedColumn& in_column)
{
    const void* buffer = const_cast<SqlData*>(in_value)->GetBuffer();
    switch (in_column.sqlType)
    {
    case SQL_TINYINT:
    {
        int8_t value = 0;
        std::memcpy(&value, buffer, 1);
        // Both arms promote to int, which holds every value of either type, so the sign survives
        // here without the casts that INTEGER needs.
        return in_column.isUnsigned ? static_cast<uint8_t>(value) : value;
    }
    case SQL_SMALLINT:
    {
        int16_t value = 0;
        std::memcpy(&value, buffer, 2);
        return in_column.isUnsigned ? static_cast<uint16_t>(value) : value;
    }
    case SQL_INTEGER:
    {
        int32_t value = 0;
        std::memcpy(&value, buffer, 4);
        // Both arms as int64_t: a uint32_t arm would make a negative value a large unsigned one.
        return in_column.isUnsigned ? static_cast<int64_t>(static_cast<uint32_t>(value))
                                    : static_cast<int64_t>(value);
    }
    // Of the columns that EvaluatorKindOf calls integers, only a signed BIGINT comes here, so all
    // eight bytes are read as they are.
    default:
    {
        int64_t value = 0;
        std::memcpy(&value, buffer, 8);
        return value;
    }
    }
}

// Reads a literal made of digits alone; a sign, a blank or a decimal point refuses it, so "42"
// gives 42 and "-5" is refused. out_number changes only on success.
bool EvaluatorIsDigits(const varav_wstring& in_text, int64_t& out_number)
{
    const std::string text = in_text.GetAsUTF8();
    // Eighteen digits give at most 999999999999999999, below the int64_t limit of about 9.22e18,
    // so the sum below cannot overflow.
    if (text.empty() || (text.size() > 18))
    {
        return false;
    }
    int64_t number = 0;
    for (const char c : text)
    {
        if ((c < '0') || (c > '9'))
        {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    out_number = number;
    return true;
}

// The one value of an operand list. A row of several values, as in (a, b) = (1, 2), gives null,
// which FindColumn and IsComparableOperand both answer with false, so the condition is refused.
AEValueExpr* EvaluatorSingle(AEValueList* in_list)
{
    if ((nullptr == in_list) || (1 != in_list->GetChildCount()))
    {
        return nullptr;
    }
    AENode* child = in_list->GetChild(0);
    return (nullptr == child) ? nullptr : child->GetAsValueExpr();
}

// Turns the sign of a three-way comparison into the operator's answer; an operator without a case
// of its own is taken as less-or-equal.
bool EvaluatorCompare(int in_order, SEComparisonType in_op)
{
    switch (in_op)
    {
    case SE_COMP_EQUAL:
        return 0 == in_order;
    case SE_COMP_NOT_EQUAL:
        return 0 != in_order;
    case SE_COMP_GT:
        return in_order > 0;
    case SE_COMP_GE:
        return in_order >= 0;
    case SE_COMP_LT:
        return in_order < 0;
    default:
        return in_order <= 0;
    }
}

} // namespace

// m_seeds runs parallel to m_tables, with a null entry for a result set that is not the store's,
// which FindColumn skips. The seed tables are held by shared pointers, the result sets by raw
// ones. The loop reads the member because the parameter has been moved from.
TestStoreRowEvaluator::TestStoreRowEvaluator(std::vector<DSIExtResultSet*> in_tables)
    : m_tables(std::move(in_tables))
{
    for (DSIExtResultSet* table : m_tables)
    {
        m_seeds.push_back(SeedOf(table));
    }
}

std::shared_ptr<const TestStoreSeedTable> TestStoreRowEvaluator::SeedOf(DSIExtResultSet* in_table)
{
    const TestStoreTable* table = dynamic_cast<const TestStoreTable*>(in_table);
    return (nullptr == table) ? std::shared_ptr<const TestStoreSeedTable>() : table->GetSeedTable();
}

bool TestStoreRowEvaluator::IsComparableColumn(const TestStoreSeedColumn& in_column)
{
    return 0 != EvaluatorKindOf(in_column);
}

// Finds a column's table by the identity of the result set object, not by name; if the list holds
// one object twice, the first position wins. The outputs are left alone when the answer is false.
bool TestStoreRowEvaluator::FindColumn(AEValueExpr* in_value, size_t& out_table, uint16_t& out_column) const
{
    if ((nullptr == in_value) || (AE_NT_COLUMN != in_value->GetNodeType()))
    {
        return false;
    }
    AEColumn* column = in_value->GetAsColumn();
    AENamedRelationalExpr* relation = column->GetNamedRelationalExpr();
    if ((nullptr == relation) || (AE_NT_TABLE != relation->GetNodeType()))
    {
        return false;
    }
    DSIExtResultSet* table = relation->GetAsTable()->GetTable().Get();
    for (size_t i = 0; i < m_tables.size(); ++i)
    {
        // The column number is checked against the seed table here, so callers can index its
        // columns without a check of their own.
        if ((m_tables[i] == table) && (nullptr != m_seeds[i]) &&
            (column->GetColumnNum() < m_seeds[i]->columns.size()))
        {
            out_table = i;
            out_column = column->GetColumnNum();
            return true;
        }
    }
    return false;
}

// Admits one side of a comparison and carries the kind from side to side. The first column sets
// io_kind and a second must have the same one. A literal passes without touching it, because in 5
// = col the kind is not known until the right side is seen; CanEvaluate checks the literal
// afterwards.
bool TestStoreRowEvaluator::IsComparableOperand(AEValueExpr* in_value, int& io_kind) const
{
    size_t table = 0;
    uint16_t column = 0;
    if (FindColumn(in_value, table, column))
    {
        const int kind = EvaluatorKindOf(*m_seeds[table]->columns[column]);
        if ((0 == kind) || ((0 != io_kind) && (kind != io_kind)))
        {
            return false;
        }
        io_kind = kind;
        return true;
    }
    return (nullptr != in_value) && (AE_NT_LITERAL == in_value->GetNodeType());
}

// Decides from the tree alone, without reading a row. Whatever is admitted here must have a
// matching branch in Evaluate, which relies on these checks for its operands and literals.
bool TestStoreRowEvaluator::CanEvaluate(AEBooleanExpr* in_condition, bool in_simpleOnly) const
{
    if (nullptr == in_condition)
    {
        return false;
    }
    switch (in_condition->GetNodeType())
    {
    case AE_NT_COMPARISON:
    {
        AEComparison* comparison = in_condition->GetAsComparison();
        AEValueExpr* left = EvaluatorSingle(comparison->GetLeftOperand());
        AEValueExpr* right = EvaluatorSingle(comparison->GetRightOperand());
        size_t table = 0;
        uint16_t column = 0;
        const bool leftColumn = FindColumn(left, table, column);
        const bool rightColumn = FindColumn(right, table, column);
        // Two literals have no column to give the comparison a type.
        if (!leftColumn && !rightColumn)
        {
            return false;
        }
        // Equal flags can only mean two columns at this point, as the case of no column has just
        // been refused.
        if (in_simpleOnly && (leftColumn == rightColumn))
        {
            return false;
        }
        // The left side is checked first, so a kind that it sets is already binding for the right
        // side.
        int kind = 0;
        if (!IsComparableOperand(left, kind) || !IsComparableOperand(right, kind))
        {
            return false;
        }
        // Text is compared for equality only; a literal must read as the column's kind.
        if (EvaluatorIsText(kind) && (SE_COMP_EQUAL != comparison->GetComparisonOp()) &&
            (SE_COMP_NOT_EQUAL != comparison->GetComparisonOp()))
        {
            return false;
        }
        // Only now is the kind known on both sides, so a literal standing on the left can be
        // checked as well.
        for (AEValueExpr* operand : {left, right})
        {
            if (AE_NT_LITERAL != operand->GetNodeType())
            {
                continue;
            }
            AELiteral* literal = operand->GetAsLiteral();
            int64_t number = 0;
            // Only the answer matters here; Evaluate reads the number again from the same text.
            if ((kEvaluatorInteger == kind) && !EvaluatorIsDigits(literal->GetLiteralValue(), number))
            {
                return false;
            }
            if (EvaluatorIsText(kind) && (PS_LT_CHAR_STR != literal->GetLiteralType()))
            {
                return false;
            }
        }
        return true;
    }
    case AE_NT_NULL_PREDICATE:
    {
        if (in_simpleOnly)
        {
            return false;
        }
        // A column of any type will do, even one without a kind, since only its NULL state is
        // read.
        size_t table = 0;
        uint16_t column = 0;
        return FindColumn(EvaluatorSingle(static_cast<AENullPredicate*>(in_condition)->GetOperand()), table,
                          column);
    }
    // The simple mode is already ruled out when the operand is visited, so the recursion passes
    // false.
    case AE_NT_NOT:
        return !in_simpleOnly && CanEvaluate(static_cast<AENot*>(in_condition)->GetOperand(), false);
    case AE_NT_AND:
    case AE_NT_OR:
    {
        if (in_simpleOnly)
        {
            return false;
        }
        AEBinaryBooleanExpr* binary = in_condition->GetAsBinaryBooleanExpr();
        return CanEvaluate(binary->GetLeftOperand(), false) && CanEvaluate(binary->GetRightOperand(), false);
    }
    default:
        return false;
    }
}

// Wraps a value for the key order without copying it: the result points into the value's own
// buffer and must not outlive it. A default Value stands for NULL.
TestStoreKeyOrder::Value TestStoreRowEvaluator::ValueOf(const SqlData* in_value)
{
    // Static, so that the pointer handed out for an empty value stays valid after the return.
    static const uint8_t kNothing = 0;
    TestStoreKeyOrder::Value value;
    if ((nullptr == in_value) || in_value->IsNull())
    {
        return value;
    }
    value.m_length = in_value->GetLength();
    const void* bytes = const_cast<SqlData*>(in_value)->GetBuffer();
    // An empty value is no NULL: it points at something.
    value.m_bytes =
        ((0 == value.m_length) || (nullptr == bytes)) ? &kNothing : static_cast<const uint8_t*>(bytes);
    return value;
}

// Two NULLs compare as equal here, which suits sorting but not a condition, so Evaluate sorts out
// NULLs before it calls this. Both values are read by the one column given.
int TestStoreRowEvaluator::CompareValues(const SqlData* in_left, const SqlData* in_right,
                                         const TestStoreSeedColumn& in_column)
{
    const bool leftNull = (nullptr == in_left) || in_left->IsNull();
    const bool rightNull = (nullptr == in_right) || in_right->IsNull();
    if (leftNull || rightNull)
    {
        // A NULL counts as 0 and a value as 1: NULL against a value gives 0 - 1 = -1, the reverse
        // gives 1, and two NULLs give 0.
        return (leftNull ? 0 : 1) - (rightNull ? 0 : 1);
    }
    if (kEvaluatorInteger == EvaluatorKindOf(in_column))
    {
        const int64_t left = EvaluatorReadInteger(in_left, in_column);
        const int64_t right = EvaluatorReadInteger(in_right, in_column);
        // Compared rather than subtracted, as the difference of two int64_t values can overflow.
        return (left < right) ? -1 : ((left > right) ? 1 : 0);
    }
    const uint32_t leftLength = in_left->GetLength();
    const uint32_t rightLength = in_right->GetLength();
    if (EvaluatorIsText(EvaluatorKindOf(in_column)))
    {
        // As the engine compares the column's values: under the default collation, whose
        // collator ignores trailing blanks ('b' = 'b  ').
        static const unsigned char kNothing = 0;
        const SharedPtr<DSI::ICollation> collation = DSI::DSIColumnMetadata::GetDefaultCollation();
        // The collator is made for the column's encoding, so both values must be in that encoding.
        // One is created on every call.
        AutoPtr<DSI::ICollator> collator = collation->CreateCollator(in_column.metadata->GetEncoding());
        const void* left = (0 == leftLength) ? &kNothing : const_cast<SqlData*>(in_left)->GetBuffer();
        const void* right = (0 == rightLength) ? &kNothing : const_cast<SqlData*>(in_right)->GetBuffer();
        return collator->Compare(left, leftLength, right, rightLength);
    }
    // Values of the remaining types are ordered by their bytes over the common length; if those
    // agree, the shorter value comes first.
    const int order =
        std::memcmp(const_cast<SqlData*>(in_left)->GetBuffer(), const_cast<SqlData*>(in_right)->GetBuffer(),
                    (leftLength < rightLength) ? leftLength : rightLength);
    if (0 != order)
    {
        return order;
    }
    return (leftLength < rightLength) ? -1 : ((leftLength > rightLength) ? 1 : 0);
}

// Sorts row positions instead of rows, marks the first position of each run of equal rows, then
// collects the marked rows in input order. For rows A, B, A the sorted positions are 0, 2, 1;
// position 2 equals its neighbour 0 and is dropped, which leaves A, B.
std::vector<const TestStoreSeedRow*>
TestStoreRowEvaluator::DistinctRows(const std::vector<const TestStoreSeedRow*>& in_rows,
                                    const TestStoreSeedTable& in_table)
{
    // The order of an index over every column compares each value as the engine does; the bytes
    // of two equal values may differ (0.0 and -0.0, 'a' and 'A' in a case-blind column).
    std::vector<TestStoreSeedIndexColumn> every(in_table.columns.size());
    for (size_t c = 0; c < every.size(); ++c)
    {
        every[c].column = static_cast<uint16_t>(c);
    }
    const TestStoreKeyOrder keyOrder(in_table, every);
    // Compares two rows by position, column by column, and stops at the first difference; 0 means
    // equal in every column.
    const auto compareRows = [&in_rows, &keyOrder](size_t in_left, size_t in_right)
    {
        for (size_t c = 0; c < keyOrder.GetColumnCount(); ++c)
        {
            const int32_t compared = keyOrder.CompareValues(c, ValueOf((*in_rows[in_left])[c].get()),
                                                            ValueOf((*in_rows[in_right])[c].get()));
            if (0 != compared)
            {
                return compared;
            }
        }
        return 0;
    };
    // Equal rows end up side by side, the first of them in front: keep that one.
    std::vector<size_t> order(in_rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // The sort must be stable: equal rows then keep their input order, so the head of each run is
    // the earliest of them.
    std::stable_sort(order.begin(), order.end(),
                     [&compareRows](size_t in_left, size_t in_right)
                     { return compareRows(in_left, in_right) < 0; });
    std::vector<bool> kept(in_rows.size(), false);
    for (size_t i = 0; i < order.size(); ++i)
    {
        // Equal rows are adjacent after the sort, so comparing with the one neighbour in front is
        // enough. The mark is stored under the input position, not the sorted one.
        kept[order[i]] = (0 == i) || (0 != compareRows(order[i - 1], order[i]));
    }
    std::vector<const TestStoreSeedRow*> rows;
    for (size_t i = 0; i < in_rows.size(); ++i)
    {
        if (kept[i])
        {
            rows.push_back(in_rows[i]);
        }
    }
    return rows;
}

// Recurses over the tree and combines 1, 0 and -1. in_rows needs an entry for each table of the
// constructor's list that the condition reads; an entry may be null.
int TestStoreRowEvaluator::Evaluate(AEBooleanExpr* in_condition,
                                    const std::vector<const TestStoreSeedRow*>& in_rows) const
{
    switch (in_condition->GetNodeType())
    {
    case AE_NT_COMPARISON:
    {
        AEComparison* comparison = in_condition->GetAsComparison();
        AEValueExpr* left = EvaluatorSingle(comparison->GetLeftOperand());
        AEValueExpr* right = EvaluatorSingle(comparison->GetRightOperand());
        size_t table = 0;
        uint16_t column = 0;
        // The column that types the comparison.
        if (!FindColumn(left, table, column))
        {
            // With a literal on the left the right side must be a column, as CanEvaluate refuses a
            // comparison without one; the result is therefore not tested.
            FindColumn(right, table, column);
        }
        const TestStoreSeedColumn& typing = *m_seeds[table]->columns[column];
        // Owns the values built for literals. The pointers in values borrow from here or from the
        // rows, so these must live until the comparison is done.
        std::unique_ptr<SqlData> literals[2];
        const SqlData* values[2] = {nullptr, nullptr};
        AEValueExpr* operands[2] = {left, right};
        for (int i = 0; i < 2; ++i)
        {
            size_t operandTable = 0;
            uint16_t operandColumn = 0;
            if (FindColumn(operands[i], operandTable, operandColumn))
            {
                const TestStoreSeedRow* row = in_rows[operandTable];
                values[i] = (nullptr == row) ? nullptr : (*row)[operandColumn].get();
                continue;
            }
            // The literal takes the type of the typing column, so that its text is in the encoding
            // that the collator is created for.
            literals[i].reset(SqlDataFactory::GetInstance().CreateNewSqlData(typing.metadata.Get()).Detach());
            const varav_wstring& text = operands[i]->GetAsLiteral()->GetLiteralValue();
            if (kEvaluatorInteger == EvaluatorKindOf(typing))
            {
                // Read from its text below; the value only says it is not NULL.
                literals[i]->SetNull(false);
            }
            else
            {
                DSI::DSITypeUtilities::OutputWVarCharStringData(text, literals[i].get(), 0, -1);
            }
            values[i] = literals[i].get();
        }
        // A comparison with NULL is unknown whatever the operator. This must come before
        // CompareValues, which would call two NULLs equal.
        if ((nullptr == values[0]) || values[0]->IsNull() || (nullptr == values[1]) || values[1]->IsNull())
        {
            return -1;
        }
        int order = 0;
        // Each integer is read by its own column and not by the typing one, since the two may
        // differ in width or sign: an unsigned TINYINT 200 and a SMALLINT 200 both become 200 and
        // are equal.
        if (kEvaluatorInteger == EvaluatorKindOf(typing))
        {
            int64_t numbers[2] = {0, 0};
            for (int i = 0; i < 2; ++i)
            {
                size_t operandTable = 0;
                uint16_t operandColumn = 0;
                if (FindColumn(operands[i], operandTable, operandColumn))
                {
                    numbers[i] =
                        EvaluatorReadInteger(values[i], *m_seeds[operandTable]->columns[operandColumn]);
                }
                else
                {
                    // This cannot fail for an accepted condition, as CanEvaluate has read the same
                    // text.
                    EvaluatorIsDigits(operands[i]->GetAsLiteral()->GetLiteralValue(), numbers[i]);
                }
            }
            order = (numbers[0] < numbers[1]) ? -1 : ((numbers[0] > numbers[1]) ? 1 : 0);
        }
        else
        {
            order = CompareValues(values[0], values[1], typing);
        }
        return EvaluatorCompare(order, comparison->GetComparisonOp()) ? 1 : 0;
    }
    // Gives 1 or 0 and never unknown. A null row counts as NULL in each of its columns.
    case AE_NT_NULL_PREDICATE:
    {
        size_t table = 0;
        uint16_t column = 0;
        FindColumn(EvaluatorSingle(static_cast<AENullPredicate*>(in_condition)->GetOperand()), table, column);
        const TestStoreSeedRow* row = in_rows[table];
        return ((nullptr == row) || (*row)[column]->IsNull()) ? 1 : 0;
    }
    case AE_NT_NOT:
    {
        const int value = Evaluate(static_cast<AENot*>(in_condition)->GetOperand(), in_rows);
        // 1 and 0 change places, while unknown stays unknown.
        return (value < 0) ? -1 : (1 - value);
    }
    case AE_NT_AND:
    {
        AEBinaryBooleanExpr* binary = in_condition->GetAsBinaryBooleanExpr();
        const int left = Evaluate(binary->GetLeftOperand(), in_rows);
        const int right = Evaluate(binary->GetRightOperand(), in_rows);
        // One false side decides, even beside an unknown one: 0 AND -1 is 0, but 1 AND -1 is -1.
        if ((0 == left) || (0 == right))
        {
            return 0;
        }
        return ((1 == left) && (1 == right)) ? 1 : -1;
    }
    // Of the nodes that CanEvaluate admits, only OR is left. One true side decides: 1 OR -1 is 1,
    // but 0 OR -1 is -1.
    default:
    {
        AEBinaryBooleanExpr* binary = in_condition->GetAsBinaryBooleanExpr();
        const int left = Evaluate(binary->GetLeftOperand(), in_rows);
        const int right = Evaluate(binary->GetRightOperand(), in_rows);
        if ((1 == left) || (1 == right))
        {
            return 1;
        }
        return ((0 == left) && (0 == right)) ? 0 : -1;
    }
    }
}

} // namespace TestStore
} // namespace Varav
