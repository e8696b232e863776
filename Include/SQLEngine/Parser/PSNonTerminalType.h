// The kinds of inner parse nodes, one per grammar construct with parts. Values are fixed
// numbers: other code tests node kinds by number.
#ifndef VARAV_SQLENGINE_PARSER_PSNONTERMINALTYPE_H
#define VARAV_SQLENGINE_PARSER_PSNONTERMINALTYPE_H

namespace Varav
{
namespace SQLEngine
{

// Tags each inner parse node with the construct it stands for; PSNonTerminalParseNode keeps the
// tag and hands it back through GetNonTerminalType. PS_NONTERMINAL_TYPES below pairs the kinds
// with a log name and an SQL text, and PSNodeTypeNames.h expands that table to declare one name
// constant per row. A new kind therefore needs both an enumerator and a row, because the node
// constructor throws for a kind without a name. The numbers do not group related constructs, so
// kinds have to be tested one by one and not by range.
enum PSNonTerminalType
{
    // Zero is a real kind, so a zero-filled PSNonTerminalType reads as an action list and cannot
    // serve as "no kind". The name PS_NT_INVALID_STR exists for display, but no enumerator goes
    // with it.
    PS_NT_ACTION_LIST = 0,
    PS_NT_ACTION_TYPE = 1,
    PS_NT_ADD_COLUMN_DEFINITION = 2,
    // The SQL text of this kind is its own name constant, so ToString gives the log name and not
    // SQL keywords. The CREATE and DROP statement kinds differ: their rows name separate text
    // constants.
    PS_NT_ALTER_TABLE_STATEMENT = 3,
    // PSLiteralType numbers overlap these: 4 is PS_NT_AND here and PS_LT_DATE there. A bare number
    // means something only once GetDataType has told an inner node from a literal.
    PS_NT_AND = 4,
    // The aggregate kinds are scattered: AVG is 5, COUNT 20, MAX 65, MIN 66, STDDEV 111,
    // STDDEV_POP 112, SUM 113, VAR 135 and VAR_POP 136. Code that handles aggregates has to list
    // them, together with PS_NT_CUSTOM_AGGR at 25.
    PS_NT_AVG = 5,
    PS_NT_BETWEEN = 6,
    // Shares PS_MINUS_STR with PS_NT_UNARY_MINUS_SIGN, so the two have the same ToString text.
    // Code that must tell a - b from -a has to look at the kind, since the text cannot be mapped
    // back to one kind.
    PS_NT_BINARY_MINUS_SIGN = 7,
    PS_NT_BINARY_PLUS_SIGN = 8,
    PS_NT_CHECK_CONSTRAINT_DEFINITION = 9,
    // The row names PS_NT_COALESCE_STR as the SQL text, so ToString yields the log name. Code that
    // writes SQL has to supply the function keyword itself; PS_NT_NULLIF works the same way.
    PS_NT_COALESCE = 10,
    PS_NT_COALESCE_LIST = 11,
    PS_NT_COLUMN_CONSTRAINT_DEFINITION = 12,
    PS_NT_COLUMN_DEFINITION = 13,
    PS_NT_COLUMN_DEFINITION_LIST = 14,
    PS_NT_COLUMN_NAME = 15,
    PS_NT_COLUMN_NAME_LIST = 16,
    // One of many structural kinds whose text is only their name. Sending ToString of such a node
    // straight to SQL would put PS_NT_COLUMN_REFERENCE into the statement instead of a column.
    PS_NT_COLUMN_REFERENCE = 17,
    PS_NT_CONCAT_SIGN = 18,
    PS_NT_CONSTRAINT_NAME = 19,
    PS_NT_COUNT = 20,
    PS_NT_CREATE_INDEX_STATEMENT = 21,
    PS_NT_CREATE_TABLE_STATEMENT = 22,
    PS_NT_CREATE_VIEW_STATEMENT = 23,
    // The join kinds are not contiguous: 24, 42, 54, 60, 78 and 91. A range test from 24 to 91
    // would also accept unrelated kinds such as PS_NT_HAVING at 52.
    PS_NT_CROSS_JOIN = 24,
    PS_NT_CUSTOM_AGGR = 25,
    PS_NT_DATA_TYPE = 26,
    PS_NT_DATA_TYPE_ATTRIBUTE_LIST = 27,
    // Its SQL text is the kind's name constant, while the time, timestamp and GUID literal kinds
    // name text constants of their own. Code that prints all four from ToString alone would
    // therefore not treat them alike.
    PS_NT_DATE_LITERAL = 28,
    PS_NT_DEFAULT_OPTION_FLAG = 29,
    // ToString comes from PS_DELETE_STR, whereas PS_NT_UPDATE_STATEMENT_SEARCHED gives its own
    // name. The two searched statements cannot share one output path built on ToString.
    PS_NT_DELETE_STATEMENT_SEARCHED = 30,
    PS_NT_DERIVED_COLUMN = 31,
    PS_NT_DIVISION_SIGN = 32,
    PS_NT_DROP_BEHAVIOR = 33,
    PS_NT_DROP_INDEX_STATEMENT = 34,
    PS_NT_DROP_TABLE_STATEMENT = 35,
    PS_NT_DROP_VIEW_STATEMENT = 36,
    PS_NT_ELSE_CLAUSE = 37,
    // The six comparison operators are 38, 47, 48, 61, 62 and 69, each with its own text constant.
    // The gaps hold other constructs, so a new switch over comparisons needs six separate cases.
    PS_NT_EQUALS_OP = 38,
    // ALL is part of the kind and not something to look up in a child: EXCEPT and EXCEPT ALL are
    // two numbers with two texts. The difference matters for duplicates: taking {1} from {1, 1, 2}
    // leaves {2} with EXCEPT but {1, 2} with EXCEPT ALL.
    PS_NT_EXCEPT = 39,
    PS_NT_EXCEPT_ALL = 40,
    PS_NT_EXISTS = 41,
    PS_NT_FULL_OUTER_JOIN = 42,
    // The text is the kind's name, not the name of the called function, so ToString on this node
    // does not tell which function is meant.
    PS_NT_FUNC = 43,
    PS_NT_GRANT_STATEMENT = 44,
    PS_NT_GRANTEE = 45,
    PS_NT_GRANTEE_LIST = 46,
    PS_NT_GREATER_THAN_OP = 47,
    PS_NT_GREATER_THAN_OR_EQUALS_OP = 48,
    // Carries the clause text PS_GROUPBY_STR, while PS_NT_GROUPBY_EXPRESSION_LIST has only its
    // name as text. Mind the spelling when searching: GROUP_BY here, GROUPBY in the list kind.
    PS_NT_GROUP_BY = 49,
    PS_NT_GROUPBY_EXPRESSION_LIST = 50,
    // This is an inner node and separate from the literal kind PS_LT_GUID, which is 6 in
    // PSLiteralType. Code looking for GUIDs in a tree must not take one number for the other.
    PS_NT_GUID_LITERAL = 51,
    PS_NT_HAVING = 52,
    PS_NT_IN = 53,
    PS_NT_INNER_JOIN = 54,
    // Only PS_NT_INSERT_STATEMENT has an insert text constant; this kind and PS_NT_INSERT_LIST
    // give their names. For UPDATE it is the other way round: the action has the text and the
    // statement gives its name.
    PS_NT_INSERT_ACTION = 55,
    PS_NT_INSERT_LIST = 56,
    PS_NT_INSERT_STATEMENT = 57,
    PS_NT_INTERVAL_SECONDS_PRECISION = 58,
    // One kind covers both the plain and the negated form, and its text is just the name. Which
    // form was parsed cannot be read from the kind or from ToString.
    PS_NT_IS_OR_IS_NOT = 59,
    PS_NT_LEFT_OUTER_JOIN = 60,
    PS_NT_LESS_THAN_OP = 61,
    PS_NT_LESS_THAN_OR_EQUALS_OP = 62,
    PS_NT_LIKE = 63,
    // Not the same as PS_NT_SELECT_LIMIT at 98: this kind has the text constant PS_LIMIT_STR, the
    // other one gives its name.
    PS_NT_LIMIT = 64,
    PS_NT_MAX = 65,
    PS_NT_MIN = 66,
    PS_NT_MULTIPLICATION_SIGN = 67,
    PS_NT_NOT = 68,
    PS_NT_NOT_EQUALS_OP = 69,
    PS_NT_NOT_NULL = 70,
    // An inner node, unlike the literal kind PS_LT_NULL, which is 23; here 23 is
    // PS_NT_CREATE_VIEW_STATEMENT. PS_NT_NOT_NULL is a kind of its own with its own text, not a
    // PS_NT_NOT above this one.
    PS_NT_NULL = 71,
    PS_NT_NULLIF = 72,
    PS_NT_OR = 73,
    PS_NT_ORDER_BY = 74,
    PS_NT_ORDER_COLUMN = 75,
    PS_NT_ORDER_COLUMN_LIST = 76,
    PS_NT_ORDERING_SPECIFICATION_OPT = 77,
    // A join kind with its own text, PS_OUTERJOINVT_STR, apart from the left, right and full outer
    // joins. Code that lists outer joins has to name it as a fourth case.
    PS_NT_OUTER_JOIN_VT = 78,
    // The terminal nodes have a parameter label too, PS_DT_PARAMETER_STR. This kind is the inner
    // one, so a log can show both labels and they mean different node classes.
    PS_NT_PARAMETER = 79,
    PS_NT_PARAMETER_LIST = 80,
    PS_NT_PRIVILEGES = 81,
    PS_NT_PROCEDURE = 82,
    PS_NT_PROCEDURE_CALL = 83,
    PS_NT_PROCEDURE_NAME = 84,
    PS_NT_QUANTIFIED_COMPARISON_PREDICATE = 85,
    PS_NT_QUANTIFIER = 86,
    PS_NT_REFERENCES_ACTION = 87,
    PS_NT_REFERENCES_SPECIFICATION = 88,
    PS_NT_REFERENTIAL_CONSTRAINT_DEFINITION = 89,
    PS_NT_REVOKE_STATEMENT = 90,
    // The table gives this kind the log name PS_NT_OUTER_JOIN, so that is the label to search for
    // in a parse-tree log. Its SQL text is a separate constant, PS_RIGHTOUTERJOIN_STR.
    PS_NT_RIGHT_OUTER_JOIN = 91,
    PS_NT_ROW_VALUE_LIST = 92,
    PS_NT_SCALAR_OR_AGGR_FN = 93,
    PS_NT_SCHEMA_NAME = 94,
    // The form CASE WHEN a = 1 THEN ..., kept apart from PS_NT_SIMPLE_CASE, the form CASE a WHEN 1
    // THEN .... Each has its own WHEN clause and clause list kinds, so a change to one family does
    // not reach the other. All six give only their names as text, unlike PS_NT_ELSE_CLAUSE.
    PS_NT_SEARCHED_CASE = 95,
    PS_NT_SEARCHED_WHEN_CLAUSE = 96,
    PS_NT_SEARCHED_WHEN_CLAUSE_LIST = 97,
    PS_NT_SELECT_LIMIT = 98,
    PS_NT_SELECT_LIST = 99,
    // Of the three select statement kinds, only this one carries PS_SELECT_STR. The sorted (110)
    // and top-level (122) kinds give their names, so ToString yields the SELECT text at this node
    // only.
    PS_NT_SELECT_STATEMENT = 100,
    PS_NT_SET_CATALOG = 101,
    PS_NT_SET_CLAUSE_LIST = 102,
    PS_NT_SET_SCHEMA = 103,
    // The log shows PS_NT_SET_QUANTIFIER, without the _OPT ending, while the constant declared
    // from the row is still PS_NT_SET_QUANTIFIER_OPT_STR. The number also follows
    // PS_NT_SET_SCHEMA, so do not rely on the list being sorted by name.
    PS_NT_SET_QUANTIFIER_OPT = 104,
    PS_NT_SIMPLE_CASE = 105,
    PS_NT_SIMPLE_WHEN_CLAUSE = 106,
    PS_NT_SIMPLE_WHEN_CLAUSE_LIST = 107,
    PS_NT_SORT_SPECIFICATION = 108,
    PS_NT_SORT_SPECIFICATION_LIST = 109,
    PS_NT_SORTED_SELECT_STATEMENT = 110,
    PS_NT_STDDEV = 111,
    PS_NT_STDDEV_POP = 112,
    PS_NT_SUM = 113,
    PS_NT_TABLE_CONSTRAINT_DEFINITION = 114,
    PS_NT_TABLE_CONSTRAINT_DEFINITION_LIST = 115,
    PS_NT_TABLE_NAME = 116,
    PS_NT_TABLE_REFERENCE = 117,
    PS_NT_TABLE_REFERENCE_LIST = 118,
    PS_NT_TABLE_VALUE_LIST = 119,
    PS_NT_TIME_LITERAL = 120,
    PS_NT_TIMESTAMP_LITERAL = 121,
    PS_NT_TOP_LEVEL_SELECT_STATEMENT = 122,
    // 123 is not assigned.
    PS_NT_UNARY_MINUS_SIGN = 124,
    // Shares PS_PLUS_STR with PS_NT_BINARY_PLUS_SIGN, so only the kind, 125 against 8, separates
    // +a from a + b.
    PS_NT_UNARY_PLUS_SIGN = 125,
    PS_NT_UNION = 126,
    // As with EXCEPT, ALL is a kind of its own. Code that tests only PS_NT_UNION misses UNION ALL,
    // and treating them as equal would lose duplicates: {1} and {1} give {1} with UNION but {1, 1}
    // with UNION ALL.
    PS_NT_UNION_ALL = 127,
    PS_NT_UNIQUE = 128,
    PS_NT_UNIQUE_SPECIFICATION = 129,
    PS_NT_UPDATE_ACTION = 130,
    // Has no row in PS_NONTERMINAL_TYPES, so everything expanded from that table skips 131, and
    // PSNodeTypeNames.h declares its name constant by hand. Code that walks the numbers must
    // expect this gap in the table as well as the unassigned 123.
    PS_NT_UPDATE_SOURCE = 131,
    PS_NT_UPDATE_STATEMENT_SEARCHED = 132,
    PS_NT_VALUE = 133,
    PS_NT_VALUE_LIST = 134,
    // The text constants here are PS_VARIANCE_STR and, for PS_NT_VAR_POP, PS_VARIANCE_POP_STR.
    // They are spelled differently from the kinds, so searching for VAR_POP alone does not find
    // the SQL text constant.
    PS_NT_VAR = 135,
    PS_NT_VAR_POP = 136,
    PS_NT_VS_PRED_LIST = 137,
    // The highest number in use, so the next new kind takes 139; renumbering would break code that
    // tests kinds by number. An array indexed by kind needs 139 slots, 0 to 138, with slot 123
    // unused. This kind is also the last row of the table and ends without a backslash, so a row
    // added after it needs one put on this row first, or the macro stops here.
    PS_NT_WHERE_CLAUSE = 138,
};

} // namespace SQLEngine
} // namespace Varav

// X(kind, name, SQL text) for every kind that a node can have: the name is what the parse-tree
// log shows; the SQL text names a text constant, or the kind's name constant where the writer
// uses the name.
// PS_NT_UPDATE_SOURCE has a name but is only a flag's context, never a node's kind.
#define PS_NONTERMINAL_TYPES(X)                                                                              \
    X(PS_NT_ACTION_LIST, "PS_NT_ACTION_LIST", PS_NT_ACTION_LIST_STR)                                         \
    X(PS_NT_ACTION_TYPE, "PS_NT_ACTION_TYPE", PS_NT_ACTION_TYPE_STR)                                         \
    X(PS_NT_ADD_COLUMN_DEFINITION, "PS_NT_ADD_COLUMN_DEFINITION", PS_NT_ADD_COLUMN_DEFINITION_STR)           \
    X(PS_NT_ALTER_TABLE_STATEMENT, "PS_NT_ALTER_TABLE_STATEMENT", PS_NT_ALTER_TABLE_STATEMENT_STR)           \
    X(PS_NT_AND, "PS_NT_AND", PS_AND_STR)                                                                    \
    X(PS_NT_AVG, "PS_NT_AVG", PS_AVG_STR)                                                                    \
    X(PS_NT_BETWEEN, "PS_NT_BETWEEN", PS_BETWEEN_STR)                                                        \
    X(PS_NT_BINARY_MINUS_SIGN, "PS_NT_BINARY_MINUS_SIGN", PS_MINUS_STR)                                      \
    X(PS_NT_BINARY_PLUS_SIGN, "PS_NT_BINARY_PLUS_SIGN", PS_PLUS_STR)                                         \
    X(PS_NT_CHECK_CONSTRAINT_DEFINITION, "PS_NT_CHECK_CONSTRAINT_DEFINITION",                                \
      PS_NT_CHECK_CONSTRAINT_DEFINITION_STR)                                                                 \
    X(PS_NT_COALESCE, "PS_NT_COALESCE", PS_NT_COALESCE_STR)                                                  \
    X(PS_NT_COALESCE_LIST, "PS_NT_COALESCE_LIST", PS_NT_COALESCE_LIST_STR)                                   \
    X(PS_NT_COLUMN_CONSTRAINT_DEFINITION, "PS_NT_COLUMN_CONSTRAINT_DEFINITION",                              \
      PS_NT_COLUMN_CONSTRAINT_DEFINITION_STR)                                                                \
    X(PS_NT_COLUMN_DEFINITION, "PS_NT_COLUMN_DEFINITION", PS_NT_COLUMN_DEFINITION_STR)                       \
    X(PS_NT_COLUMN_DEFINITION_LIST, "PS_NT_COLUMN_DEFINITION_LIST", PS_NT_COLUMN_DEFINITION_LIST_STR)        \
    X(PS_NT_COLUMN_NAME, "PS_NT_COLUMN_NAME", PS_NT_COLUMN_NAME_STR)                                         \
    X(PS_NT_COLUMN_NAME_LIST, "PS_NT_COLUMN_NAME_LIST", PS_NT_COLUMN_NAME_LIST_STR)                          \
    X(PS_NT_COLUMN_REFERENCE, "PS_NT_COLUMN_REFERENCE", PS_NT_COLUMN_REFERENCE_STR)                          \
    X(PS_NT_CONCAT_SIGN, "PS_NT_CONCAT_SIGN", PS_CONCAT_STR)                                                 \
    X(PS_NT_CONSTRAINT_NAME, "PS_NT_CONSTRAINT_NAME", PS_NT_CONSTRAINT_NAME_STR)                             \
    X(PS_NT_COUNT, "PS_NT_COUNT", PS_COUNT_STR)                                                              \
    X(PS_NT_CREATE_INDEX_STATEMENT, "PS_NT_CREATE_INDEX_STATEMENT", PS_CREATEINDEX_STR)                      \
    X(PS_NT_CREATE_TABLE_STATEMENT, "PS_NT_CREATE_TABLE_STATEMENT", PS_CREATETABLE_STR)                      \
    X(PS_NT_CREATE_VIEW_STATEMENT, "PS_NT_CREATE_VIEW_STATEMENT", PS_CREATEVIEW_STR)                         \
    X(PS_NT_CROSS_JOIN, "PS_NT_CROSS_JOIN", PS_CROSSJOIN_STR)                                                \
    X(PS_NT_CUSTOM_AGGR, "PS_NT_CUSTOM_AGGR", PS_CUSTOM_AGGR_STR)                                            \
    X(PS_NT_DATA_TYPE, "PS_NT_DATA_TYPE", PS_NT_DATA_TYPE_STR)                                               \
    X(PS_NT_DATA_TYPE_ATTRIBUTE_LIST, "PS_NT_DATA_TYPE_ATTRIBUTE_LIST", PS_NT_DATA_TYPE_ATTRIBUTE_LIST_STR)  \
    X(PS_NT_DATE_LITERAL, "PS_NT_DATE_LITERAL_STR", PS_NT_DATE_LITERAL_STR)                                  \
    X(PS_NT_DEFAULT_OPTION_FLAG, "PS_NT_DEFAULT_OPTION_FLAG", PS_NT_DEFAULT_OPTION_FLAG_STR)                 \
    X(PS_NT_DELETE_STATEMENT_SEARCHED, "PS_NT_DELETE_STATEMENT_SEARCHED", PS_DELETE_STR)                     \
    X(PS_NT_DERIVED_COLUMN, "PS_NT_DERIVED_COLUMN", PS_NT_DERIVED_COLUMN_STR)                                \
    X(PS_NT_DIVISION_SIGN, "PS_NT_DIVISION_SIGN", PS_DIVIDE_STR)                                             \
    X(PS_NT_DROP_BEHAVIOR, "PS_NT_DROP_BEHAVIOR", PS_NT_DROP_BEHAVIOR_STR)                                   \
    X(PS_NT_DROP_INDEX_STATEMENT, "PS_NT_DROP_INDEX_STATEMENT", PS_DROPINDEX_STR)                            \
    X(PS_NT_DROP_TABLE_STATEMENT, "PS_NT_DROP_TABLE_STATEMENT", PS_DROPTABLE_STR)                            \
    X(PS_NT_DROP_VIEW_STATEMENT, "PS_NT_DROP_VIEW_STATEMENT", PS_DROPVIEW_STR)                               \
    X(PS_NT_ELSE_CLAUSE, "PS_NT_ELSE_CLAUSE", PS_ELSE_STR)                                                   \
    X(PS_NT_EQUALS_OP, "PS_NT_EQUALS_OP", PS_EQUALS_STR)                                                     \
    X(PS_NT_EXCEPT, "PS_NT_EXCEPT", PS_EXCEPT_STR)                                                           \
    X(PS_NT_EXCEPT_ALL, "PS_NT_EXCEPT_ALL", PS_EXCEPTALL_STR)                                                \
    X(PS_NT_EXISTS, "PS_NT_EXISTS", PS_EXISTS_STR)                                                           \
    X(PS_NT_FULL_OUTER_JOIN, "PS_NT_FULL_OUTER_JOIN", PS_FULLOUTERJOIN_STR)                                  \
    X(PS_NT_FUNC, "PS_NT_FUNC", PS_NT_FUNC_STR)                                                              \
    X(PS_NT_GRANT_STATEMENT, "PS_NT_GRANT_STATEMENT", PS_GRANT_STR)                                          \
    X(PS_NT_GRANTEE, "PS_NT_GRANTEE", PS_NT_GRANTEE_STR)                                                     \
    X(PS_NT_GRANTEE_LIST, "PS_NT_GRANTEE_LIST", PS_NT_GRANTEE_LIST_STR)                                      \
    X(PS_NT_GREATER_THAN_OP, "PS_NT_GREATER_THAN_OP", PS_GREATERTHAN_STR)                                    \
    X(PS_NT_GREATER_THAN_OR_EQUALS_OP, "PS_NT_GREATER_THAN_OR_EQUALS_OP", PS_GREATERTHANOREQUALS_STR)        \
    X(PS_NT_GROUP_BY, "PS_NT_GROUP_BY", PS_GROUPBY_STR)                                                      \
    X(PS_NT_GROUPBY_EXPRESSION_LIST, "PS_NT_GROUPBY_EXPRESSION_LIST", PS_NT_GROUPBY_EXPRESSION_LIST_STR)     \
    X(PS_NT_GUID_LITERAL, "PS_NT_GUID_LITERAL", PS_GUIDLITERAL_STR)                                          \
    X(PS_NT_HAVING, "PS_NT_HAVING", PS_HAVING_STR)                                                           \
    X(PS_NT_IN, "PS_NT_IN", PS_IN_STR)                                                                       \
    X(PS_NT_INNER_JOIN, "PS_NT_INNER_JOIN", PS_INNERJOIN_STR)                                                \
    X(PS_NT_INSERT_ACTION, "PS_NT_INSERT_ACTION", PS_NT_INSERT_ACTION_STR)                                   \
    X(PS_NT_INSERT_LIST, "PS_NT_INSERT_LIST", PS_NT_INSERT_LIST_STR)                                         \
    X(PS_NT_INSERT_STATEMENT, "PS_NT_INSERT_STATEMENT", PS_INSERT_STR)                                       \
    X(PS_NT_INTERVAL_SECONDS_PRECISION, "PS_NT_INTERVAL_SECONDS_PRECISION",                                  \
      PS_NT_INTERVAL_SECONDS_PRECISION_STR)                                                                  \
    X(PS_NT_IS_OR_IS_NOT, "PS_NT_IS_OR_IS_NOT", PS_NT_IS_OR_IS_NOT_STR)                                      \
    X(PS_NT_LEFT_OUTER_JOIN, "PS_NT_LEFT_OUTER_JOIN", PS_LEFTOUTERJOIN_STR)                                  \
    X(PS_NT_LESS_THAN_OP, "PS_NT_LESS_THAN_OP", PS_LESSTHAN_STR)                                             \
    X(PS_NT_LESS_THAN_OR_EQUALS_OP, "PS_NT_LESS_THAN_OR_EQUALS_OP", PS_LESSTHANOREQUALS_STR)                 \
    X(PS_NT_LIKE, "PS_NT_LIKE", PS_LIKE_STR)                                                                 \
    X(PS_NT_LIMIT, "PS_NT_LIMIT", PS_LIMIT_STR)                                                              \
    X(PS_NT_MAX, "PS_NT_MAX", PS_MAX_STR)                                                                    \
    X(PS_NT_MIN, "PS_NT_MIN", PS_MIN_STR)                                                                    \
    X(PS_NT_MULTIPLICATION_SIGN, "PS_NT_MULTIPLICATION_SIGN", PS_MULTIPLY_STR)                               \
    X(PS_NT_NOT, "PS_NT_NOT", PS_NOT_STR)                                                                    \
    X(PS_NT_NOT_EQUALS_OP, "PS_NT_NOT_EQUALS_OP", PS_NOTEQUALS_STR)                                          \
    X(PS_NT_NOT_NULL, "PS_NT_NOT_NULL", PS_NOTNULL_STR)                                                      \
    X(PS_NT_NULL, "PS_NT_NULL", PS_NULL_STR)                                                                 \
    X(PS_NT_NULLIF, "PS_NT_NULLIF", PS_NT_NULLIF_STR)                                                        \
    X(PS_NT_OR, "PS_NT_OR", PS_OR_STR)                                                                       \
    X(PS_NT_ORDER_BY, "PS_NT_ORDER_BY", PS_ORDERBY_STR)                                                      \
    X(PS_NT_ORDER_COLUMN, "PS_NT_ORDER_COLUMN", PS_NT_ORDER_COLUMN_STR)                                      \
    X(PS_NT_ORDER_COLUMN_LIST, "PS_NT_ORDER_COLUMN_LIST", PS_NT_ORDER_COLUMN_LIST_STR)                       \
    X(PS_NT_ORDERING_SPECIFICATION_OPT, "PS_NT_ORDERING_SPECIFICATION_OPT",                                  \
      PS_NT_ORDERING_SPECIFICATION_OPT_STR)                                                                  \
    X(PS_NT_OUTER_JOIN_VT, "PS_NT_OUTER_JOIN_VT", PS_OUTERJOINVT_STR)                                        \
    X(PS_NT_PARAMETER, "PS_NT_PARAMETER", PS_PARAMETER_STR)                                                  \
    X(PS_NT_PARAMETER_LIST, "PS_NT_PARAMETER_LIST", PS_NT_PARAMETER_LIST_STR)                                \
    X(PS_NT_PRIVILEGES, "PS_NT_PRIVILEGES", PS_PRIVILEGES_STR)                                               \
    X(PS_NT_PROCEDURE, "PS_NT_PROCEDURE", PS_NT_PROCEDURE_STR)                                               \
    X(PS_NT_PROCEDURE_CALL, "PS_NT_PROCEDURE_CALL", PS_PROCEDURECALL_STR)                                    \
    X(PS_NT_PROCEDURE_NAME, "PS_NT_PROCEDURE_NAME", PS_NT_PROCEDURE_NAME_STR)                                \
    X(PS_NT_QUANTIFIED_COMPARISON_PREDICATE, "PS_NT_QUANTIFIED_COMPARISON_PREDICATE",                        \
      PS_NT_QUANTIFIED_COMPARISON_PREDICATE_STR)                                                             \
    X(PS_NT_QUANTIFIER, "PS_NT_QUANTIFIER", PS_NT_QUANTIFIER_STR)                                            \
    X(PS_NT_REFERENCES_ACTION, "PS_NT_REFERENCES_ACTION", PS_NT_REFERENCES_ACTION_STR)                       \
    X(PS_NT_REFERENCES_SPECIFICATION, "PS_NT_REFERENCES_SPECIFICATION", PS_NT_REFERENCES_SPECIFICATION_STR)  \
    X(PS_NT_REFERENTIAL_CONSTRAINT_DEFINITION, "PS_NT_REFERENTIAL_CONSTRAINT_DEFINITION",                    \
      PS_NT_REFERENTIAL_CONSTRAINT_DEFINITION_STR)                                                           \
    X(PS_NT_REVOKE_STATEMENT, "PS_NT_REVOKE_STATEMENT", PS_REVOKE_STR)                                       \
    X(PS_NT_RIGHT_OUTER_JOIN, "PS_NT_OUTER_JOIN", PS_RIGHTOUTERJOIN_STR)                                     \
    X(PS_NT_ROW_VALUE_LIST, "PS_NT_ROW_VALUE_LIST", PS_NT_ROW_VALUE_LIST_STR)                                \
    X(PS_NT_SCALAR_OR_AGGR_FN, "PS_NT_SCALAR_OR_AGGR_FN", PS_NT_SCALAR_OR_AGGR_FN_STR)                       \
    X(PS_NT_SCHEMA_NAME, "PS_NT_SCHEMA_NAME", PS_NT_SCHEMA_NAME_STR)                                         \
    X(PS_NT_SEARCHED_CASE, "PS_NT_SEARCHED_CASE", PS_NT_SEARCHED_CASE_STR)                                   \
    X(PS_NT_SEARCHED_WHEN_CLAUSE, "PS_NT_SEARCHED_WHEN_CLAUSE", PS_NT_SEARCHED_WHEN_CLAUSE_STR)              \
    X(PS_NT_SEARCHED_WHEN_CLAUSE_LIST, "PS_NT_SEARCHED_WHEN_CLAUSE_LIST",                                    \
      PS_NT_SEARCHED_WHEN_CLAUSE_LIST_STR)                                                                   \
    X(PS_NT_SELECT_LIMIT, "PS_NT_SELECT_LIMIT", PS_NT_SELECT_LIMIT_STR)                                      \
    X(PS_NT_SELECT_LIST, "PS_NT_SELECT_LIST", PS_NT_SELECT_LIST_STR)                                         \
    X(PS_NT_SELECT_STATEMENT, "PS_NT_SELECT_STATEMENT", PS_SELECT_STR)                                       \
    X(PS_NT_SET_CATALOG, "PS_NT_SET_CATALOG", PS_SETCATALOG_STR)                                             \
    X(PS_NT_SET_CLAUSE_LIST, "PS_NT_SET_CLAUSE_LIST", PS_NT_SET_CLAUSE_LIST_STR)                             \
    X(PS_NT_SET_SCHEMA, "PS_NT_SET_SCHEMA", PS_SETSCHEMA_STR)                                                \
    X(PS_NT_SET_QUANTIFIER_OPT, "PS_NT_SET_QUANTIFIER", PS_NT_SET_QUANTIFIER_OPT_STR)                        \
    X(PS_NT_SIMPLE_CASE, "PS_NT_SIMPLE_CASE", PS_NT_SIMPLE_CASE_STR)                                         \
    X(PS_NT_SIMPLE_WHEN_CLAUSE, "PS_NT_SIMPLE_WHEN_CLAUSE", PS_NT_SIMPLE_WHEN_CLAUSE_STR)                    \
    X(PS_NT_SIMPLE_WHEN_CLAUSE_LIST, "PS_NT_SIMPLE_WHEN_CLAUSE_LIST", PS_NT_SIMPLE_WHEN_CLAUSE_LIST_STR)     \
    X(PS_NT_SORT_SPECIFICATION, "PS_NT_SORT_SPECIFICATION", PS_NT_SORT_SPECIFICATION_STR)                    \
    X(PS_NT_SORT_SPECIFICATION_LIST, "PS_NT_SORT_SPECIFICATION_LIST", PS_NT_SORT_SPECIFICATION_LIST_STR)     \
    X(PS_NT_SORTED_SELECT_STATEMENT, "PS_NT_SORTED_SELECT_STATEMENT", PS_NT_SORTED_SELECT_STATEMENT_STR)     \
    X(PS_NT_STDDEV, "PS_NT_STDDEV", PS_STDDEV_STR)                                                           \
    X(PS_NT_STDDEV_POP, "PS_NT_STDDEV_POP", PS_STDDEV_POP_STR)                                               \
    X(PS_NT_SUM, "PS_NT_SUM", PS_SUM_STR)                                                                    \
    X(PS_NT_TABLE_CONSTRAINT_DEFINITION, "PS_NT_TABLE_CONSTRAINT_DEFINITION",                                \
      PS_NT_TABLE_CONSTRAINT_DEFINITION_STR)                                                                 \
    X(PS_NT_TABLE_CONSTRAINT_DEFINITION_LIST, "PS_NT_TABLE_CONSTRAINT_DEFINITION_LIST",                      \
      PS_NT_TABLE_CONSTRAINT_DEFINITION_LIST_STR)                                                            \
    X(PS_NT_TABLE_NAME, "PS_NT_TABLE_NAME", PS_NT_TABLE_NAME_STR)                                            \
    X(PS_NT_TABLE_REFERENCE, "PS_NT_TABLE_REFERENCE", PS_NT_TABLE_REFERENCE_STR)                             \
    X(PS_NT_TABLE_REFERENCE_LIST, "PS_NT_TABLE_REFERENCE_LIST", PS_NT_TABLE_REFERENCE_LIST_STR)              \
    X(PS_NT_TABLE_VALUE_LIST, "PS_NT_TABLE_VALUE_LIST", PS_TABLEVALUELIST_STR)                               \
    X(PS_NT_TIME_LITERAL, "PS_NT_TIME_LITERAL", PS_TIMELITERAL_STR)                                          \
    X(PS_NT_TIMESTAMP_LITERAL, "PS_NT_TIMESTAMP_LITERAL", PS_TIMESTAMPLITERAL_STR)                           \
    X(PS_NT_TOP_LEVEL_SELECT_STATEMENT, "PS_NT_TOP_LEVEL_SELECT_STATEMENT",                                  \
      PS_NT_TOP_LEVEL_SELECT_STATEMENT_STR)                                                                  \
    X(PS_NT_UNARY_MINUS_SIGN, "PS_NT_UNARY_MINUS_SIGN", PS_MINUS_STR)                                        \
    X(PS_NT_UNARY_PLUS_SIGN, "PS_NT_UNARY_PLUS_SIGN", PS_PLUS_STR)                                           \
    X(PS_NT_UNION, "PS_NT_UNION", PS_UNION_STR)                                                              \
    X(PS_NT_UNION_ALL, "PS_NT_UNION_ALL", PS_UNIONALL_STR)                                                   \
    X(PS_NT_UNIQUE, "PS_NT_UNIQUE", PS_UNIQUE_STR)                                                           \
    X(PS_NT_UNIQUE_SPECIFICATION, "PS_NT_UNIQUE_SPECIFICATION", PS_NT_UNIQUE_SPECIFICATION_STR)              \
    X(PS_NT_UPDATE_ACTION, "PS_NT_UPDATE_ACTION", PS_UPDATE_STR)                                             \
    X(PS_NT_UPDATE_STATEMENT_SEARCHED, "PS_NT_UPDATE_STATEMENT_SEARCHED",                                    \
      PS_NT_UPDATE_STATEMENT_SEARCHED_STR)                                                                   \
    X(PS_NT_VALUE, "PS_NT_VALUE", PS_NT_VALUE_STR)                                                           \
    X(PS_NT_VALUE_LIST, "PS_NT_VALUE_LIST", PS_NT_VALUE_LIST_STR)                                            \
    X(PS_NT_VAR, "PS_NT_VAR", PS_VARIANCE_STR)                                                               \
    X(PS_NT_VAR_POP, "PS_NT_VAR_POP", PS_VARIANCE_POP_STR)                                                   \
    X(PS_NT_VS_PRED_LIST, "PS_NT_VS_PRED_LIST", PS_NT_VS_PRED_LIST_STR)                                      \
    X(PS_NT_WHERE_CLAUSE, "PS_NT_WHERE_CLAUSE", PS_WHERE_STR)

#endif
