// The concrete class of an algebra node, one fixed number per class. Other code compares node
// types by these numbers, so a value never changes meaning; 1 belongs to no class.
#ifndef VARAV_SQLENGINE_AENODETYPE_H
#define VARAV_SQLENGINE_AENODETYPE_H

namespace Varav
{
namespace SQLEngine
{

// Tags each algebra node with the number its GetNodeType returns, so code can tell concrete
// classes apart without a cast. The default AENode::IsEqual compares nothing but this tag, so two
// classes sharing a number would pass as alike. Each value pairs with one visit in AENodeVisitor,
// and a new node class needs both. A new number goes after the last one, with AE_NT_COUNT raised
// to stay one past it.
enum AENodeType
{
    AE_NT_AND = 0,
    // The values run without a gap from here to 73, so a table indexed by node type needs 74 slots
    // for 73 classes.
    AE_NT_BOOLEAN_TRUE = 2,
    AE_NT_COMPARISON = 3,
    AE_NT_EXISTS_PREDICATE = 4,
    AE_NT_IN_PREDICATE = 5,
    AE_NT_LIKE_PREDICATE = 6,
    AE_NT_NOT = 7,
    AE_NT_NULL_PREDICATE = 8,
    AE_NT_OR = 9,
    AE_NT_QUANTIFIED_COMPARISON = 10,
    AE_NT_AGGREGATE = 11,
    AE_NT_CROSS_JOIN = 12,
    AE_NT_DISTINCT = 13,
    AE_NT_DUMMY_TABLE = 14,
    AE_NT_EXCEPT = 15,
    AE_NT_INTERSECT = 16,
    AE_NT_JOIN = 17,
    AE_NT_PROCEDURE = 18,
    AE_NT_PROJECT = 19,
    AE_NT_SELECT = 20,
    AE_NT_SUB_QUERY = 21,
    AE_NT_TABLE = 22,
    AE_NT_TABLE_CONSTRUCTOR = 23,
    AE_NT_TOP = 24,
    AE_NT_UNION = 25,
    AE_NT_INSERTION_TABLE = 26,
    AE_NT_ADD = 27,
    AE_NT_AGGR_FUNCTION = 28,
    AE_NT_COLUMN = 29,
    AE_NT_COUNT_STAR_AGGR_FUNCTION = 30,
    AE_NT_CUSTOM_AGGREGATE_FN = 31,
    AE_NT_CUSTOM_SCALAR_FN = 32,
    AE_NT_DEFAULT = 33,
    AE_NT_DIVIDE = 34,
    AE_NT_INTERVAL_LITERAL = 35,
    AE_NT_LITERAL = 36,
    AE_NT_MULTIPLY = 37,
    AE_NT_NEGATE = 38,
    AE_NT_NULL = 39,
    AE_NT_PARAMETER = 40,
    AE_NT_PROXY_COLUMN = 41,
    AE_NT_RENAME = 42,
    AE_NT_SCALAR_FN = 43,
    AE_NT_SEARCHED_CASE = 44,
    AE_NT_SEARCHED_WHEN_CLAUSE = 45,
    AE_NT_SIMPLE_CASE = 46,
    AE_NT_SIMPLE_WHEN_CLAUSE = 47,
    AE_NT_VALUE_SUB_QUERY = 48,
    AE_NT_SUBTRACT = 49,
    AE_NT_VALUE_LIST = 50,
    AE_NT_SORT = 51,
    AE_NT_SET_CLAUSE = 52,
    AE_NT_SET_CLAUSE_LIST = 53,
    AE_NT_TOP_N_SORT = 54,
    AE_NT_ALTER_TABLE = 55,
    AE_NT_CREATE_INDEX = 56,
    AE_NT_CREATE_TABLE = 57,
    AE_NT_CREATE_VIEW = 58,
    AE_NT_DROP_INDEX = 59,
    AE_NT_DROP_TABLE = 60,
    AE_NT_DROP_VIEW = 61,
    AE_NT_GRANT = 62,
    AE_NT_INSERT = 63,
    AE_NT_INSERT_DEFAULTS = 64,
    AE_NT_PROCEDURE_CALL = 65,
    AE_NT_QUERY = 66,
    AE_NT_REVOKE = 67,
    AE_NT_SEARCHED_DELETE = 68,
    AE_NT_SEARCHED_UPDATE = 69,
    AE_NT_SET_CATALOG = 70,
    AE_NT_SET_SCHEMA = 71,
    // Numbered after the statements although it is visited with the value expressions, as is
    // AE_NT_NULLIF. A range test such as 27 to 50 would miss both, so use AENode's family tests
    // instead.
    AE_NT_COALESCE = 72,
    AE_NT_NULLIF = 73,
};

// One past the largest node type.
const int AE_NT_COUNT = 74;

} // namespace SQLEngine
} // namespace Varav

#endif
