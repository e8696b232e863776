/* The SQL grammar of the parser: an LALR(1) grammar whose actions build the parse tree through
   the tree builder. Generated into the build tree at build time. */

%require "3.8"
%define api.pure full
%locations
%define parse.error simple
%parse-param {Varav::SQLEngine::PSParseTreeBuilder* B}
%lex-param {Varav::SQLEngine::PSParseTreeBuilder* B}

/* The parser's shift/reduce conflicts are the intended ones (each resolved by shifting, or by
   the precedence below for a cross join); the build fails when the grammar adds another. */
%expect 23

%code requires {
namespace Varav { namespace SQLEngine { class PSParseNode; class PSParseTreeBuilder; } }
}

%code top {
#include "SQLEngine/Parser/PSParseTreeBuilder.h"
#include "SQLEngine/Parser/PSLimitChecker.h"
#include "SQLEngine/Parser/PSParseNode.h"

using namespace Varav::SQLEngine;

/* The stack starts with 200 entries and doubles up to 10,000; beyond that the parser reports
   "memory exhausted". Grown stacks are taken from the builder, which frees them with the rest of
   the statement's memory, so an exception that leaves the parser leaks nothing. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYSTACK_ALLOC(size) B->AllocateParserStack(size)
#define YYSTACK_ALLOC_MAXIMUM 0x7fffffff
}

%union {
    const char* text;
    Varav::SQLEngine::PSParseNode* node;
    int sign;
}

%code {
int yylex(YYSTYPE* out_value, YYLTYPE* out_location, PSParseTreeBuilder* B);
void yyerror(YYLTYPE* in_location, PSParseTreeBuilder* B, const char* in_message);

#define NUL (B->BuildNullNode())
#define NT(t, ...) (B->MakeNode(PS_NT_##t, {__VA_ARGS__}))
#define NT0(t) (B->BuildNonTerminalNode(PS_NT_##t))
#define FLAG(t, f) (B->BuildFlagNode(PS_NT_##t, PS_FLAG_##f))
#define LIT(text, kind) (B->BuildLiteralNode((text), PS_LT_##kind))
#define IDENT(text, quoted) (B->BuildIdentifierNode((text), (quoted)))
#define FN(text) (B->BuildScalarOrAggrFnNode(text))
#define ADD(parent, child) (B->Append((parent), (child)))
#define CHECK(check, node) (B->GetLimitChecker()->check((node)->ToString()))
#define COUNT(increment) (B->GetLimitChecker()->increment())
/* Reports a syntax error with the marker moved back by in_back bytes and aborts. */
#define SYNTAX_ERROR_BACK(in_back)                                                                 \
    do                                                                                             \
    {                                                                                              \
        yylloc.last_column -= static_cast<int>(in_back);                                           \
        yyerror(&yylloc, B, "syntax error");                                                       \
        YYABORT;                                                                                   \
    } while (0)
#define FOLD_LIMIT(query, limit)                                                                   \
    do                                                                                             \
    {                                                                                              \
        size_t back = 0;                                                                           \
        if (!B->FoldLimit((query), (limit), back))                                                 \
        {                                                                                          \
            SYNTAX_ERROR_BACK(back);                                                               \
        }                                                                                          \
    } while (0)
#define CHECK_ROW_LIMIT(limitNode)                                                                 \
    do                                                                                             \
    {                                                                                              \
        size_t back = 0;                                                                           \
        if (!B->IsRowLimitValue((limitNode)->GetChild(0), back))                                   \
        {                                                                                          \
            SYNTAX_ERROR_BACK(back);                                                               \
        }                                                                                          \
    } while (0)
/* DOUBLE PRECISION, the two-word name of the type DOUBLE. */
static bool IsDoublePrecision(const char* in_first, const char* in_second)
{
    return PSParseTreeBuilder::IsWord(in_first, "double") &&
           PSParseTreeBuilder::IsWord(in_second, "precision");
}
#define INTERVAL_LIT(kind, sign, str, lead, frac) (B->BuildIntervalLiteralNode(PS_LT_INTERVAL_##kind, (sign), (str), (lead), (frac)))
#define INTERVAL_TYPE(kind, lead, frac) (B->BuildIntervalDataTypeNode(PS_IDT_##kind, (lead), (frac)))
}

%token T_INVALID_CHAR T_ADD T_ALL T_ALTER T_AND T_ANY
%token <text> T_APPROX_NUM_LIT
%token T_AS T_ASC
%token <text> T_AVG
%token T_BETWEEN T_BY T_CALL T_CASE T_CASCADE T_CAST T_CATALOG
%token <text> T_CHAR_STR_LIT
%token T_CHECK T_COALESCE T_COLUMN T_CONCAT T_CONSTRAINT T_CONVERT T_CORRESPONDING
%token <text> T_COUNT
%token T_CREATE T_CROSS
%token T_CURRENT_DATE T_CURRENT_TIME T_CURRENT_TIMESTAMP
%token <text> T_DATATYPE T_DATE T_DAY T_DECNUM_LIT
%token T_DEFAULT T_DELETE T_DESC T_DISTINCT T_DROP T_ELSE T_END T_EQ T_ESCAPE T_EXCEPT T_EXISTS
%token <text> T_EXTRACT
%token T_FN T_FOR T_FOREIGN T_FROM T_FULL T_GE T_GRANT T_GROUP T_GT T_HAVING
%token <text> T_HOUR T_IDENTIFIER
%token T_IF T_IN T_INDEX T_INNER T_INSERT T_INTERVAL T_INTO T_IS T_JOIN T_KEY T_LE T_LEFT T_LIKE
%token T_LIMIT T_LT
%token <text> T_MAX T_MIN T_MINUTE T_MONTH
%token T_NE T_NOT T_NOTLIKE T_NULL T_NULLIF T_ON T_OPTION T_OR T_ORDER T_OUTER T_PERCENT
%token T_PRIMARY T_PRIVILEGES T_PROCEDURE T_PUBLIC
%token <text> T_QIDENTIFIER
%token T_REFERENCES T_RESTRICT T_REVOKE T_RIGHT T_SCHEMA
%token <text> T_SECOND
%token T_SELECT T_SET T_SOME T_STDDEV T_STDDEV_POP
%token <text> T_SUM
%token T_SVBEGIN T_SVEND T_TABLE T_THEN
%token <text> T_TIME T_TIMESTAMP
%token T_TIMESTAMPADD T_TIMESTAMPDIFF T_TO T_TOP
%token <text> T_TSIDATATYPE
%token T_UNION T_UNIQUE T_UPDATE T_USAGE
%token <text> T_USER T_USINT_LIT
%token T_VALUES T_VAR T_VAR_POP T_VIEW T_WHEN T_WHERE T_WITH
%token <text> T_YEAR
%token LOW HIGH VERY_HIGH
%token ':'

/* A cross join is complete before the next join keyword: joins after it nest to the left. */
%precedence T_JOIN T_INNER T_LEFT T_RIGHT T_FULL T_CROSS
%precedence CROSS_JOIN_DONE

%type <text> UnrestrictedRelaxedIdent RestrictedRelaxedIdent IdentLiteral CurrentDateTimeWord
%type <sign> SignRun
%type <node> ExecStmt TopLevelSelectStmt DirectSelectStmt AlterTableStmt CreateIndexStmt
%type <node> CreateTableStmt CreateViewStmt DeleteStmtSearched DropIndexStmt DropTableStmt
%type <node> DropViewStmt InsertStmt GrantStmt ProcedureStmt RevokeStmt SetStmt UpdateStmtSearched
%type <node> Identifier RestrictedIdentifier ColumnName RestrictedColumnName ColumnNameList
%type <node> TableName QualifiedIdentifier QualifiedName Empty
%type <node> ColumnDefinitionList ColumnDefinition ColumnConstraintDefinition_Opt
%type <node> TableConstraintDefinitionList TableConstraintDefinition UniqueSpecification
%type <node> Unique_Opt Index_Type_Opt OrderColumnList OrderColumn OrderingSpecification_Opt
%type <node> DropBehavior AddColumnDefinition InsertList SetClauseList SetClause UpdateSource
%type <node> WithGrantOption_Opt GrantOptionFor_Opt Privileges ActionList Action
%type <node> PrivilegeColumnList_Opt ObjectName GranteeList Grantee AuthorizationIdentifier
%type <node> ProcedureCall ProcedureRetVal ProcedureName QualifiedProcedureName ProcedureParams_Opt
%type <node> ProcedureParamList StdVendorBegin StdVendorEnd
%type <node> OrderBy SortSpecificationList SortSpecification SortKey Limit_Opt Limit
%type <node> QueryExpression NonJoinQueryExpression NonJoinQueryTerm NonJoinQueryPrimary SimpleTable
%type <node> TableValueConstructor TableValueConstructorList RowValueConstructor
%type <node> RowValueConstructorList RowValueConstructorElement SubQuery QuerySpecification
%type <node> SetQuantifier SetQuantifier_Opt SelectLimit_Opt Percent_Opt SelectList SelectSubList
%type <node> SelectSubListItem DerivedColumn AS_Clause_Opt AS_Opt ColumnReference
%type <node> TableReferenceList TableReference CorrelationSpec CorrelationName DerivedColumnList_Opt
%type <node> JoinedTable QualifiedJoin JoinType OuterJoinVS OuterJoinVT WhereSearchCond_Opt
%type <node> GroupBy_Opt GroupByExpressionList Having_Opt
%type <node> SearchCondition BooleanValueExpression BooleanTerm BooleanFactor BooleanPrimary
%type <node> Predicate ComparisonPredicate ComparisonOp BetweenPredicate InPredicate InPredicateValue
%type <node> InValueList LikePredicate EscapeCharacter_Opt NullPredicate QuantifiedComparisonPredicate
%type <node> Quantifier ExistsPredicate VSPredicate PredVT VSPredList VSPredItem
%type <node> Expression Term Factor ValueExpressionPrimary CaseExpression CaseSpecification SimpleCase
%type <node> SearchedCase SimpleWhenClauseList SearchedWhenClauseList SimpleWhenClause
%type <node> SearchedWhenClause ElseClause_Opt Result CaseAbbreviation CoalesceList
%type <node> CoalesceListExpression SetFunctionSpecification SetFunction ScalarOrAggrFn Params_Opt
%type <node> ParamList ConvertParams CastParams DataTypeLength_Opt ExtractParams ValueVS ValueVT
%type <node> DateTimeTSGuidValueVT
%type <node> UnsignedValueSpecification ValueSpecification UnsignedLiteral Literal
%type <node> UnsignedNumericLiteral ExactNumericLiteral SignedNumericLiteral GeneralValueSpecification
%type <node> DynamicParameter GeneralLiteral DateTimeLiteral IntervalLiteral IntervalSign_Opt
%type <node> IntervalString IntervalLeadingPrecision_Opt IntervalFractionalSecondsPrecision_Opt
%type <node> IntervalSecondsPrecision_Opt ToYear_Opt ToMonth_Opt ToDay_Opt ToHour_Opt ToMinute_Opt
%type <node> ToSecond_Opt DataType DataTypeAttributeList DataTypeAttributeValue IntervalType

%start TopLevel

%%

TopLevel
    : ExecStmt { B->SetRoot($1); }
    ;

ExecStmt
    : TopLevelSelectStmt | DirectSelectStmt | AlterTableStmt | CreateIndexStmt | CreateTableStmt
    | CreateViewStmt | DeleteStmtSearched | DropIndexStmt | DropTableStmt | DropViewStmt
    | InsertStmt | GrantStmt | ProcedureStmt | RevokeStmt | SetStmt | UpdateStmtSearched
    ;

Empty
    : %empty { $$ = NUL; }
    ;

/* ---- Names ---- */

Identifier
    : RestrictedIdentifier
    | UnrestrictedRelaxedIdent { $$ = IDENT($1, false); }
    ;

UnrestrictedRelaxedIdent
    : T_USER
    ;

RestrictedIdentifier
    : T_IDENTIFIER { $$ = IDENT($1, false); }
    | T_QIDENTIFIER { $$ = IDENT($1, true); }
    | RestrictedRelaxedIdent { $$ = IDENT($1, false); }
    ;

RestrictedRelaxedIdent
    : T_AVG | T_COUNT | T_DATE | T_DAY | T_HOUR | T_MAX | T_MIN | T_MINUTE | T_MONTH | T_SECOND
    | T_SUM | T_TIME | T_TIMESTAMP | T_YEAR | T_EXTRACT
    ;

IdentLiteral
    : T_IDENTIFIER | T_QIDENTIFIER | RestrictedRelaxedIdent
    ;

ColumnName
    : Identifier { CHECK(CheckMaxColumnNameLen, $1); $$ = $1; }
    ;

RestrictedColumnName
    : RestrictedIdentifier { CHECK(CheckMaxColumnNameLen, $1); $$ = $1; }
    ;

ColumnNameList
    : ColumnName { $$ = NT(COLUMN_NAME_LIST, $1); }
    | ColumnNameList ',' ColumnName { $$ = ADD($1, $3); }
    ;

TableName
    : QualifiedName
    ;

QualifiedIdentifier
    : Identifier { CHECK(CheckMaxTableNameLen, $1); $$ = $1; }
    ;

QualifiedName
    : Identifier '.' Identifier '.' QualifiedIdentifier
        {
            CHECK(CheckMaxCatalogNameLen, $1);
            CHECK(CheckMaxSchemaNameLen, $3);
            $$ = NT(TABLE_NAME, NT(SCHEMA_NAME, $1, $3), $5);
        }
    | Identifier '.' QualifiedIdentifier
        {
            CHECK(CheckMaxSchemaNameLen, $1);
            $$ = NT(TABLE_NAME, NT(SCHEMA_NAME, NUL, $1), $3);
        }
    | Identifier '.' '.' QualifiedIdentifier
        {
            CHECK(CheckMaxCatalogNameLen, $1);
            $$ = NT(TABLE_NAME, NT(SCHEMA_NAME, $1, NUL), $4);
        }
    | QualifiedIdentifier { $$ = NT(TABLE_NAME, NT(SCHEMA_NAME, NUL, NUL), $1); }
    ;

/* ---- Data definition ---- */

CreateTableStmt
    : T_CREATE T_TABLE TableName '(' ColumnDefinitionList ',' TableConstraintDefinitionList ')'
        { $$ = NT(CREATE_TABLE_STATEMENT, $3, $5, $7); }
    | T_CREATE T_TABLE TableName '(' ColumnDefinitionList Empty ')'
        { $$ = NT(CREATE_TABLE_STATEMENT, $3, $5, $6); }
    ;

ColumnDefinitionList
    : ColumnDefinition { $$ = NT(COLUMN_DEFINITION_LIST, $1); }
    | ColumnDefinitionList ',' ColumnDefinition { $$ = ADD($1, $3); }
    ;

ColumnDefinition
    : ColumnName DataType ColumnConstraintDefinition_Opt { $$ = NT(COLUMN_DEFINITION, $1, $2, $3); }
    ;

ColumnConstraintDefinition_Opt
    : T_NOT T_NULL { $$ = NT(COLUMN_CONSTRAINT_DEFINITION, FLAG(NOT_NULL, NOT_NULL)); }
    | T_NULL { $$ = NT(COLUMN_CONSTRAINT_DEFINITION, FLAG(NOT_NULL, NULL)); }
    | Empty
    ;

TableConstraintDefinitionList
    : TableConstraintDefinition { $$ = NT(TABLE_CONSTRAINT_DEFINITION_LIST, $1); }
    | TableConstraintDefinitionList ',' TableConstraintDefinition { $$ = ADD($1, $3); }
    ;

TableConstraintDefinition
    : UniqueSpecification '(' ColumnNameList ')' { $$ = NT(TABLE_CONSTRAINT_DEFINITION, $1, $3); }
    ;

UniqueSpecification
    : T_UNIQUE { $$ = FLAG(UNIQUE_SPECIFICATION, UNIQUE); }
    | T_PRIMARY T_KEY { $$ = FLAG(UNIQUE_SPECIFICATION, PRIMARY_KEY); }
    ;

CreateViewStmt
    : T_CREATE T_VIEW TableName Empty T_AS QuerySpecification
        { $$ = NT(CREATE_VIEW_STATEMENT, $3, $4, $6); }
    | T_CREATE T_VIEW TableName '(' ColumnNameList ')' T_AS QuerySpecification
        { $$ = NT(CREATE_VIEW_STATEMENT, $3, $5, $8); }
    ;

CreateIndexStmt
    : T_CREATE Unique_Opt Index_Type_Opt T_INDEX Identifier T_ON TableName '(' OrderColumnList ')'
        { $$ = NT(CREATE_INDEX_STATEMENT, $2, $3, $5, $7, $9); }
    ;

Unique_Opt
    : T_UNIQUE { $$ = FLAG(UNIQUE, UNIQUE); }
    | Empty
    ;

Index_Type_Opt
    : Identifier
    | Empty
    ;

OrderColumnList
    : OrderColumn { $$ = NT(ORDER_COLUMN_LIST, $1); }
    | OrderColumnList ',' OrderColumn { $$ = ADD($1, $3); }
    ;

OrderColumn
    : Identifier OrderingSpecification_Opt { $$ = NT(ORDER_COLUMN, $1, $2); }
    ;

OrderingSpecification_Opt
    : T_ASC { $$ = FLAG(ORDERING_SPECIFICATION_OPT, ASC); }
    | T_DESC { $$ = FLAG(ORDERING_SPECIFICATION_OPT, DESC); }
    | Empty
    ;

DropTableStmt
    : T_DROP T_TABLE TableName { $$ = NT(DROP_TABLE_STATEMENT, $3); }
    ;

DropViewStmt
    : T_DROP T_VIEW TableName DropBehavior { $$ = NT(DROP_VIEW_STATEMENT, $3, $4); }
    ;

DropBehavior
    : T_CASCADE { $$ = FLAG(DROP_BEHAVIOR, CASCADE); }
    | T_RESTRICT { $$ = FLAG(DROP_BEHAVIOR, RESTRICT); }
    ;

DropIndexStmt
    : T_DROP T_INDEX Identifier T_ON TableName { $$ = NT(DROP_INDEX_STATEMENT, $3, $5); }
    ;

AlterTableStmt
    : T_ALTER T_TABLE TableName AddColumnDefinition { $$ = NT(ALTER_TABLE_STATEMENT, $3, $4); }
    ;

AddColumnDefinition
    : T_ADD ColumnDefinition { $$ = NT(ADD_COLUMN_DEFINITION, $2); }
    | T_ADD T_COLUMN ColumnDefinition { $$ = NT(ADD_COLUMN_DEFINITION, $3); }
    ;

/* ---- Data manipulation ---- */

InsertStmt
    : T_INSERT T_INTO TableName InsertList { $$ = NT(INSERT_STATEMENT, $3, $4); }
    ;

InsertList
    : T_DEFAULT T_VALUES { $$ = FLAG(INSERT_LIST, DEFAULT); }
    | QueryExpression { $$ = NT(INSERT_LIST, NUL, $1); }
    | '(' QueryExpression ')' { $$ = NT(INSERT_LIST, NUL, $2); }
    | '(' ColumnNameList ')' QueryExpression { $$ = NT(INSERT_LIST, $2, $4); }
    ;

UpdateStmtSearched
    : T_UPDATE TableName T_SET SetClauseList WhereSearchCond_Opt
        { $$ = NT(UPDATE_STATEMENT_SEARCHED, $2, $4, $5); }
    ;

SetClauseList
    : SetClause { $$ = NT(SET_CLAUSE_LIST, $1); }
    | SetClauseList ',' SetClause { $$ = ADD($1, $3); }
    ;

SetClause
    : ColumnName T_EQ UpdateSource { $$ = NT(EQUALS_OP, $1, $3); }
    ;

UpdateSource
    : Expression
    | T_DEFAULT { $$ = FLAG(UPDATE_SOURCE, DEFAULT); }
    ;

DeleteStmtSearched
    : T_DELETE T_FROM TableName WhereSearchCond_Opt { $$ = NT(DELETE_STATEMENT_SEARCHED, $3, $4); }
    ;

/* ---- Catalog and schema settings, privileges, procedure calls ---- */

SetStmt
    : T_SET T_CATALOG ValueSpecification { $$ = NT(SET_CATALOG, $3); }
    | T_SET T_SCHEMA ValueSpecification { $$ = NT(SET_SCHEMA, $3); }
    ;

GrantStmt
    : T_GRANT Privileges T_ON ObjectName T_TO GranteeList WithGrantOption_Opt
        { $$ = NT(GRANT_STATEMENT, $2, $4, $6); }
    ;

WithGrantOption_Opt
    : T_WITH T_GRANT T_OPTION { $$ = nullptr; }
    | Empty
    ;

RevokeStmt
    : T_REVOKE GrantOptionFor_Opt Privileges T_ON ObjectName T_FROM GranteeList DropBehavior
        { $$ = NT(REVOKE_STATEMENT, $3, $5, $7, $8); }
    ;

GrantOptionFor_Opt
    : T_GRANT T_OPTION T_FOR { $$ = nullptr; }
    | Empty
    ;

Privileges
    : T_ALL T_PRIVILEGES { $$ = FLAG(PRIVILEGES, ALL_PRIVILEGES); }
    | ActionList
    ;

ActionList
    : Action { $$ = NT(ACTION_LIST, $1); }
    | ActionList ',' Action { $$ = ADD($1, $3); }
    ;

Action
    : T_SELECT { $$ = FLAG(ACTION_TYPE, SELECT); }
    | T_DELETE { $$ = FLAG(ACTION_TYPE, DELETE); }
    | T_USAGE { $$ = FLAG(ACTION_TYPE, USAGE); }
    | T_INSERT PrivilegeColumnList_Opt { $$ = NT(INSERT_ACTION, $2); }
    | T_UPDATE PrivilegeColumnList_Opt { $$ = NT(UPDATE_ACTION, $2); }
    | T_REFERENCES PrivilegeColumnList_Opt { $$ = NT(REFERENCES_ACTION, $2); }
    ;

PrivilegeColumnList_Opt
    : '(' ColumnNameList ')' { $$ = $2; }
    | Empty
    ;

ObjectName
    : TableName
    | T_TABLE TableName { $$ = $2; }
    ;

GranteeList
    : Grantee { $$ = NT(GRANTEE_LIST, $1); }
    | GranteeList ',' Grantee { $$ = ADD($1, $3); }
    ;

Grantee
    : T_PUBLIC { $$ = FLAG(GRANTEE, PUBLIC); }
    | AuthorizationIdentifier { $$ = NT(GRANTEE, $1); }
    ;

AuthorizationIdentifier
    : Identifier
    ;

ProcedureStmt
    : StdVendorBegin ProcedureCall StdVendorEnd { $$ = $2; }
    | '{' ProcedureCall '}' { $$ = $2; }
    ;

ProcedureCall
    : ProcedureRetVal T_CALL ProcedureName { $$ = NT(PROCEDURE_CALL, $1, $3); }
    | T_CALL ProcedureName { $$ = NT(PROCEDURE_CALL, NUL, $2); }
    ;

ProcedureRetVal
    : DynamicParameter T_EQ { $$ = $1; }
    ;

ProcedureName
    : QualifiedProcedureName ProcedureParams_Opt { $$ = NT(PROCEDURE, $1, $2); }
    ;

QualifiedProcedureName
    : Identifier '.' Identifier '.' Identifier
        {
            CHECK(CheckMaxCatalogNameLen, $1);
            CHECK(CheckMaxSchemaNameLen, $3);
            CHECK(CheckMaxProcedureNameLen, $5);
            $$ = NT(PROCEDURE_NAME, NT(SCHEMA_NAME, $1, $3), $5);
        }
    | Identifier '.' Identifier
        {
            CHECK(CheckMaxSchemaNameLen, $1);
            CHECK(CheckMaxProcedureNameLen, $3);
            $$ = NT(PROCEDURE_NAME, NT(SCHEMA_NAME, NUL, $1), $3);
        }
    | Identifier '.' '.' Identifier
        {
            CHECK(CheckMaxCatalogNameLen, $1);
            CHECK(CheckMaxProcedureNameLen, $4);
            $$ = NT(PROCEDURE_NAME, NT(SCHEMA_NAME, $1, NUL), $4);
        }
    | Identifier
        {
            CHECK(CheckMaxProcedureNameLen, $1);
            $$ = NT(PROCEDURE_NAME, NT(SCHEMA_NAME, NUL, NUL), $1);
        }
    ;

ProcedureParams_Opt
    : ProcedureParamList ')' { $$ = $1; }
    | '(' ')' { $$ = NT0(PARAMETER_LIST); }
    | Empty
    ;

ProcedureParamList
    : '(' { $$ = NT(PARAMETER_LIST, B->BuildDefaultParameterNode()); }
    | '(' Expression { $$ = NT(PARAMETER_LIST, $2); }
    | ProcedureParamList ',' Expression { $$ = ADD($1, $3); }
    | ProcedureParamList ',' { $$ = ADD($1, B->BuildDefaultParameterNode()); }
    ;

StdVendorBegin
    : T_SVBEGIN T_IDENTIFIER '(' T_IDENTIFIER ')' ',' T_IDENTIFIER '(' T_IDENTIFIER ')'
        {
            if (!B->IsStandardVendorClause($2, $4, $7, $9))
            {
                YYABORT;
            }
            $$ = nullptr;
        }
    ;

StdVendorEnd
    : T_SVEND { $$ = nullptr; }
    ;

/* ---- Queries ---- */

TopLevelSelectStmt
    : DirectSelectStmt OrderBy Limit_Opt
        {
            $$ = NT(TOP_LEVEL_SELECT_STATEMENT, $1, $2);
            FOLD_LIMIT($1, $3);
        }
    | DirectSelectStmt Limit
        {
            FOLD_LIMIT($1, $2);
            $$ = $1;
        }
    ;

OrderBy
    : T_ORDER T_BY SortSpecificationList { $$ = NT(ORDER_BY, $3); }
    ;

SortSpecificationList
    : SortSpecification { $$ = NT(SORT_SPECIFICATION_LIST, $1); }
    | SortSpecificationList ',' SortSpecification { $$ = ADD($1, $3); }
    ;

SortSpecification
    : SortKey OrderingSpecification_Opt
        {
            COUNT(IncrementOrderByColumnsCount);
            $$ = NT(SORT_SPECIFICATION, $1, $2);
        }
    ;

SortKey
    : Expression
    ;

Limit_Opt
    : Limit
    | Empty { $$ = nullptr; }
    ;

Limit
    : T_LIMIT UnsignedValueSpecification
        {
            $$ = NT(LIMIT, $2);
            CHECK_ROW_LIMIT($$);
        }
    ;

DirectSelectStmt
    : QueryExpression
    | '(' QueryExpression ')' { $$ = $2; }
    ;

QueryExpression
    : NonJoinQueryExpression
    ;

NonJoinQueryExpression
    : NonJoinQueryTerm
    | DirectSelectStmt Limit_Opt T_UNION NonJoinQueryTerm Limit_Opt
        { FOLD_LIMIT($1, $2); FOLD_LIMIT($4, $5); $$ = NT(UNION, $1, $4); }
    | DirectSelectStmt Limit_Opt T_UNION T_ALL NonJoinQueryTerm Limit_Opt
        { FOLD_LIMIT($1, $2); FOLD_LIMIT($5, $6); $$ = NT(UNION_ALL, $1, $5); }
    | DirectSelectStmt Limit_Opt T_EXCEPT NonJoinQueryTerm Limit_Opt
        { FOLD_LIMIT($1, $2); FOLD_LIMIT($4, $5); $$ = NT(EXCEPT, $1, $4); }
    | DirectSelectStmt Limit_Opt T_EXCEPT T_ALL NonJoinQueryTerm Limit_Opt
        { FOLD_LIMIT($1, $2); FOLD_LIMIT($5, $6); $$ = NT(EXCEPT_ALL, $1, $5); }
    | DirectSelectStmt Limit_Opt T_UNION '(' NonJoinQueryTerm Limit_Opt ')'
        { FOLD_LIMIT($1, $2); FOLD_LIMIT($5, $6); $$ = NT(UNION, $1, $5); }
    | DirectSelectStmt Limit_Opt T_UNION T_ALL '(' NonJoinQueryTerm Limit_Opt ')'
        { FOLD_LIMIT($1, $2); FOLD_LIMIT($6, $7); $$ = NT(UNION_ALL, $1, $6); }
    | DirectSelectStmt Limit_Opt T_EXCEPT '(' NonJoinQueryTerm Limit_Opt ')'
        { FOLD_LIMIT($1, $2); FOLD_LIMIT($5, $6); $$ = NT(EXCEPT, $1, $5); }
    | DirectSelectStmt Limit_Opt T_EXCEPT T_ALL '(' NonJoinQueryTerm Limit_Opt ')'
        { FOLD_LIMIT($1, $2); FOLD_LIMIT($6, $7); $$ = NT(EXCEPT_ALL, $1, $6); }
    ;

NonJoinQueryTerm
    : NonJoinQueryPrimary
    ;

NonJoinQueryPrimary
    : SimpleTable
    ;

SimpleTable
    : QuerySpecification
    | TableValueConstructor
    ;

TableValueConstructor
    : T_VALUES TableValueConstructorList { $$ = $2; }
    ;

TableValueConstructorList
    : RowValueConstructor { $$ = NT(TABLE_VALUE_LIST, $1); }
    | TableValueConstructorList ',' RowValueConstructor { $$ = ADD($1, $3); }
    ;

RowValueConstructor
    : RowValueConstructorElement { $$ = NT(ROW_VALUE_LIST, $1); }
    | '(' RowValueConstructorList ')' { $$ = $2; }
    ;

RowValueConstructorList
    : RowValueConstructorElement { $$ = NT(ROW_VALUE_LIST, $1); }
    | RowValueConstructorList ',' RowValueConstructorElement { $$ = ADD($1, $3); }
    ;

RowValueConstructorElement
    : Expression
    | T_DEFAULT { $$ = FLAG(VALUE, DEFAULT); }
    ;

SubQuery
    : '(' QueryExpression ')' { $$ = $2; }
    | '(' QuerySpecification OrderBy Limit_Opt ')'
        {
            $$ = NT(SORTED_SELECT_STATEMENT, $2, $3);
            FOLD_LIMIT($2, $4);
        }
    | '(' QuerySpecification Limit ')'
        {
            FOLD_LIMIT($2, $3);
            $$ = $2;
        }
    ;

QuerySpecification
    : T_SELECT SetQuantifier_Opt SelectLimit_Opt SelectList T_FROM TableReferenceList
      WhereSearchCond_Opt GroupBy_Opt Having_Opt
        { $$ = NT(SELECT_STATEMENT, $2, $3, $4, $6, $7, $8, $9); }
    | T_SELECT SetQuantifier_Opt SelectLimit_Opt SelectList
        { $$ = NT(SELECT_STATEMENT, $2, $3, $4, NUL, NUL, NUL, NUL); }
    ;

SetQuantifier
    : T_ALL { $$ = FLAG(SET_QUANTIFIER_OPT, ALL); }
    | T_DISTINCT { $$ = FLAG(SET_QUANTIFIER_OPT, DISTINCT); }
    ;

SetQuantifier_Opt
    : SetQuantifier
    | Empty
    ;

SelectLimit_Opt
    : T_TOP UnsignedValueSpecification Percent_Opt
        {
            $$ = NT(SELECT_LIMIT, $2, $3);
            CHECK_ROW_LIMIT($$);
        }
    | Empty
    ;

Percent_Opt
    : Empty
    ;

SelectList
    : SelectSubList
    ;

SelectSubList
    : SelectSubListItem { $$ = NT(SELECT_LIST, $1); }
    | SelectSubList ',' SelectSubListItem { $$ = ADD($1, $3); }
    ;

SelectSubListItem
    : DerivedColumn { COUNT(IncrementSelectListColumnsCount); $$ = $1; }
    | Identifier '.' Identifier '.' Identifier '.' '*'
        {
            COUNT(IncrementSelectListColumnsCount);
            CHECK(CheckMaxCatalogNameLen, $1);
            CHECK(CheckMaxSchemaNameLen, $3);
            CHECK(CheckMaxTableNameLen, $5);
            $$ = NT(COLUMN_REFERENCE, $1, $3, $5, FLAG(COLUMN_NAME, STAR));
        }
    | Identifier '.' Identifier '.' '*'
        {
            COUNT(IncrementSelectListColumnsCount);
            CHECK(CheckMaxSchemaNameLen, $1);
            CHECK(CheckMaxTableNameLen, $3);
            $$ = NT(COLUMN_REFERENCE, NUL, $1, $3, FLAG(COLUMN_NAME, STAR));
        }
    | Identifier '.' '*'
        {
            COUNT(IncrementSelectListColumnsCount);
            CHECK(CheckMaxTableNameLen, $1);
            $$ = NT(COLUMN_REFERENCE, NUL, NUL, $1, FLAG(COLUMN_NAME, STAR));
        }
    | '*'
        {
            COUNT(IncrementSelectListColumnsCount);
            $$ = NT(COLUMN_REFERENCE, NUL, NUL, NUL, FLAG(COLUMN_NAME, STAR));
        }
    ;

DerivedColumn
    : Expression AS_Clause_Opt { $$ = NT(DERIVED_COLUMN, $1, $2); }
    | BooleanValueExpression AS_Clause_Opt { $$ = NT(DERIVED_COLUMN, $1, $2); }
    ;

AS_Clause_Opt
    : AS_Opt ColumnName { $$ = $2; }
    | Empty
    ;

AS_Opt
    : T_AS { $$ = nullptr; }
    | Empty
    ;

ColumnReference
    : Identifier '.' Identifier '.' Identifier '.' ColumnName
        {
            CHECK(CheckMaxCatalogNameLen, $1);
            CHECK(CheckMaxSchemaNameLen, $3);
            CHECK(CheckMaxTableNameLen, $5);
            $$ = NT(COLUMN_REFERENCE, $1, $3, $5, $7);
        }
    | Identifier '.' '.' Identifier '.' ColumnName
        {
            CHECK(CheckMaxCatalogNameLen, $1);
            CHECK(CheckMaxTableNameLen, $4);
            $$ = NT(COLUMN_REFERENCE, $1, NUL, $4, $6);
        }
    | Identifier '.' Identifier '.' ColumnName
        {
            CHECK(CheckMaxSchemaNameLen, $1);
            CHECK(CheckMaxTableNameLen, $3);
            $$ = NT(COLUMN_REFERENCE, NUL, $1, $3, $5);
        }
    | Identifier '.' ColumnName
        {
            CHECK(CheckMaxTableNameLen, $1);
            $$ = NT(COLUMN_REFERENCE, NUL, NUL, $1, $3);
        }
    | RestrictedColumnName { $$ = NT(COLUMN_REFERENCE, NUL, NUL, NUL, $1); }
    ;

TableReferenceList
    : TableReference { $$ = NT(TABLE_REFERENCE_LIST, $1); }
    | OuterJoinVS { $$ = NT(TABLE_REFERENCE_LIST, $1); }
    | TableReferenceList ',' TableReference { $$ = ADD($1, $3); }
    | TableReferenceList ',' OuterJoinVS { $$ = ADD($1, $3); }
    ;

TableReference
    : TableName CorrelationSpec DerivedColumnList_Opt
        {
            COUNT(IncrementTablesInSelectCount);
            $$ = NT(TABLE_REFERENCE, $1, $2, $3);
        }
    | TableName
        {
            COUNT(IncrementTablesInSelectCount);
            $$ = NT(TABLE_REFERENCE, $1, NUL, NUL);
        }
    | SubQuery CorrelationSpec DerivedColumnList_Opt { $$ = NT(TABLE_REFERENCE, $1, $2, $3); }
    | JoinedTable
    ;

CorrelationSpec
    : AS_Opt CorrelationName { $$ = $2; }
    ;

CorrelationName
    : Identifier
    ;

DerivedColumnList_Opt
    : '(' ColumnNameList ')' { $$ = $2; }
    | Empty
    ;

JoinedTable
    : TableReference T_CROSS T_JOIN TableReference %prec CROSS_JOIN_DONE { $$ = NT(CROSS_JOIN, $1, $4); }
    | QualifiedJoin
    | '(' JoinedTable ')' { $$ = $2; }
    ;

QualifiedJoin
    : TableReference JoinType T_JOIN TableReference T_ON SearchCondition
        {
            ADD($2, $1);
            ADD($2, $4);
            $$ = ADD($2, $6);
        }
    | TableReference T_JOIN TableReference T_ON SearchCondition { $$ = NT(INNER_JOIN, $1, $3, $5); }
    ;

JoinType
    : T_INNER { $$ = NT0(INNER_JOIN); }
    | T_LEFT T_OUTER { $$ = NT0(LEFT_OUTER_JOIN); }
    | T_LEFT { $$ = NT0(LEFT_OUTER_JOIN); }
    | T_RIGHT T_OUTER { $$ = NT0(RIGHT_OUTER_JOIN); }
    | T_RIGHT { $$ = NT0(RIGHT_OUTER_JOIN); }
    | T_FULL T_OUTER { $$ = NT0(FULL_OUTER_JOIN); }
    | T_FULL { $$ = NT0(FULL_OUTER_JOIN); }
    ;

OuterJoinVS
    : StdVendorBegin OuterJoinVT StdVendorEnd { $$ = $2; }
    | '{' OuterJoinVT '}' { $$ = $2; }
    ;

OuterJoinVT
    : IdentLiteral JoinedTable
        {
            if (!B->IsWord($1, "oj"))
            {
                YYABORT;
            }
            $$ = NT(OUTER_JOIN_VT, $2);
        }
    ;

WhereSearchCond_Opt
    : T_WHERE SearchCondition { $$ = NT(WHERE_CLAUSE, $2); }
    | Empty
    ;

GroupBy_Opt
    : T_GROUP T_BY GroupByExpressionList { $$ = NT(GROUP_BY, $3); }
    | Empty
    ;

GroupByExpressionList
    : Expression { COUNT(IncrementGroupByColumnsCount); $$ = NT(GROUPBY_EXPRESSION_LIST, $1); }
    | GroupByExpressionList ',' Expression { COUNT(IncrementGroupByColumnsCount); $$ = ADD($1, $3); }
    ;

Having_Opt
    : T_HAVING SearchCondition { $$ = NT(HAVING, $2); }
    | Empty
    ;

/* ---- Search conditions ---- */

SearchCondition
    : BooleanValueExpression
    ;

BooleanValueExpression
    : BooleanTerm
    | BooleanValueExpression T_OR BooleanTerm { $$ = NT(OR, $1, $3); }
    ;

BooleanTerm
    : BooleanFactor
    | BooleanTerm T_AND BooleanFactor { $$ = NT(AND, $1, $3); }
    ;

BooleanFactor
    : BooleanPrimary
    | T_NOT BooleanPrimary { $$ = NT(NOT, $2); }
    ;

BooleanPrimary
    : Predicate
    | '(' SearchCondition ')' { $$ = $2; }
    ;

Predicate
    : ComparisonPredicate | BetweenPredicate | InPredicate | LikePredicate | NullPredicate
    | QuantifiedComparisonPredicate | ExistsPredicate | VSPredicate
    ;

ComparisonPredicate
    : RowValueConstructor ComparisonOp RowValueConstructor
        {
            ADD($2, $1);
            $$ = ADD($2, $3);
        }
    ;

ComparisonOp
    : T_EQ { $$ = NT0(EQUALS_OP); }
    | T_NE { $$ = NT0(NOT_EQUALS_OP); }
    | T_LT { $$ = NT0(LESS_THAN_OP); }
    | T_GT { $$ = NT0(GREATER_THAN_OP); }
    | T_LE { $$ = NT0(LESS_THAN_OR_EQUALS_OP); }
    | T_GE { $$ = NT0(GREATER_THAN_OR_EQUALS_OP); }
    ;

BetweenPredicate
    : RowValueConstructor T_BETWEEN RowValueConstructor T_AND RowValueConstructor
        { $$ = NT(BETWEEN, $1, FLAG(IS_OR_IS_NOT, IS), NT(AND, $3, $5)); }
    | RowValueConstructor T_NOT T_BETWEEN RowValueConstructor T_AND RowValueConstructor
        { $$ = NT(BETWEEN, $1, FLAG(IS_OR_IS_NOT, NOT), NT(AND, $4, $6)); }
    ;

InPredicate
    : RowValueConstructor T_IN InPredicateValue { $$ = NT(IN, $1, FLAG(IS_OR_IS_NOT, IS), $3); }
    | RowValueConstructor T_NOT T_IN InPredicateValue { $$ = NT(IN, $1, FLAG(IS_OR_IS_NOT, NOT), $4); }
    ;

InPredicateValue
    : SubQuery
    | '(' InValueList ')' { $$ = $2; }
    ;

InValueList
    : Expression { $$ = NT(VALUE_LIST, $1); }
    | InValueList ',' Expression { $$ = ADD($1, $3); }
    ;

LikePredicate
    : Expression T_LIKE Expression EscapeCharacter_Opt
        { $$ = NT(LIKE, $1, FLAG(IS_OR_IS_NOT, IS), $3, $4); }
    | Expression T_NOTLIKE Expression EscapeCharacter_Opt
        { $$ = NT(LIKE, $1, FLAG(IS_OR_IS_NOT, NOT), $3, $4); }
    ;

EscapeCharacter_Opt
    : T_ESCAPE Expression { $$ = $2; }
    | Empty
    ;

NullPredicate
    : RowValueConstructor T_IS T_NULL { $$ = NT(NULL, $1, FLAG(IS_OR_IS_NOT, IS)); }
    | RowValueConstructor T_IS T_NOT T_NULL { $$ = NT(NULL, $1, FLAG(IS_OR_IS_NOT, NOT)); }
    ;

QuantifiedComparisonPredicate
    : RowValueConstructor ComparisonOp Quantifier SubQuery
        {
            ADD($2, $1);
            ADD($2, $4);
            $$ = NT(QUANTIFIED_COMPARISON_PREDICATE, $2, $3);
        }
    ;

Quantifier
    : T_ALL { $$ = FLAG(QUANTIFIER, ALL); }
    | T_ANY { $$ = FLAG(QUANTIFIER, ANY); }
    ;

ExistsPredicate
    : T_EXISTS SubQuery { $$ = NT(EXISTS, $2); }
    ;

VSPredicate
    : StdVendorBegin PredVT StdVendorEnd { $$ = $2; }
    ;

PredVT
    : IdentLiteral VSPredList
        {
            if (!B->IsWord($1, "pred"))
            {
                YYABORT;
            }
            $$ = $2;
        }
    ;

VSPredList
    : VSPredItem ',' VSPredItem { $$ = NT(VS_PRED_LIST, $1, $3); }
    | VSPredList ',' VSPredItem { $$ = ADD($1, $3); }
    ;

VSPredItem
    : Expression
    | T_AND { $$ = FLAG(AND, AND); }
    | T_OR { $$ = FLAG(OR, OR); }
    ;

/* ---- Value expressions ---- */

Expression
    : Term
    | Expression '+' Term { $$ = NT(BINARY_PLUS_SIGN, $1, $3); }
    | Expression '-' Term { $$ = NT(BINARY_MINUS_SIGN, $1, $3); }
    | Expression T_CONCAT Term { $$ = NT(CONCAT_SIGN, $1, $3); }
    ;

Term
    : Factor
    | Term '*' Factor { $$ = NT(MULTIPLICATION_SIGN, $1, $3); }
    | Term '/' Factor { $$ = NT(DIVISION_SIGN, $1, $3); }
    ;

Factor
    : ValueExpressionPrimary
    | SignRun ValueExpressionPrimary { $$ = $1 < 0 ? NT(UNARY_MINUS_SIGN, $2) : $2; }
    ;

/* Signs before a value, in any mix: an even number of minus signs cancels out. */
SignRun
    : '+' { $$ = 1; }
    | '-' { $$ = -1; }
    | SignRun '+' { $$ = $1; }
    | SignRun '-' { $$ = -$1; }
    ;

ValueExpressionPrimary
    : UnsignedValueSpecification
    | ColumnReference
    | SetFunctionSpecification
    | SubQuery
    | CaseExpression
    | ValueVS
    | ScalarOrAggrFn { $$ = NT(SCALAR_OR_AGGR_FN, $1); }
    | CurrentDateTimeWord { $$ = NT(SCALAR_OR_AGGR_FN, NT(FUNC, FN($1), NUL)); }
    | '(' Expression ')' { $$ = $2; }
    ;

CaseExpression
    : CaseSpecification
    | CaseAbbreviation
    ;

CaseSpecification
    : SimpleCase
    | SearchedCase
    ;

SimpleCase
    : T_CASE Expression SimpleWhenClauseList ElseClause_Opt T_END { $$ = NT(SIMPLE_CASE, $2, $3, $4); }
    ;

SearchedCase
    : T_CASE SearchedWhenClauseList ElseClause_Opt T_END { $$ = NT(SEARCHED_CASE, $2, $3); }
    ;

SimpleWhenClauseList
    : SimpleWhenClause { $$ = NT(SIMPLE_WHEN_CLAUSE_LIST, $1); }
    | SimpleWhenClauseList SimpleWhenClause { $$ = ADD($1, $2); }
    ;

SearchedWhenClauseList
    : SearchedWhenClause { $$ = NT(SEARCHED_WHEN_CLAUSE_LIST, $1); }
    | SearchedWhenClauseList SearchedWhenClause { $$ = ADD($1, $2); }
    ;

SimpleWhenClause
    : T_WHEN Expression T_THEN Result { $$ = NT(SIMPLE_WHEN_CLAUSE, $2, $4); }
    ;

SearchedWhenClause
    : T_WHEN SearchCondition T_THEN Result { $$ = NT(SEARCHED_WHEN_CLAUSE, $2, $4); }
    ;

ElseClause_Opt
    : T_ELSE Result { $$ = NT(ELSE_CLAUSE, $2); }
    | Empty
    ;

Result
    : Expression
    ;

CaseAbbreviation
    : T_NULLIF '(' Expression ',' Expression ')'
        { $$ = NT(NULLIF, NT(ROW_VALUE_LIST, $3), NT(ROW_VALUE_LIST, $5)); }
    | T_COALESCE '(' CoalesceList ',' CoalesceListExpression ')'
        { $$ = NT(COALESCE, ADD($3, $5)); }
    ;

CoalesceList
    : CoalesceListExpression { $$ = NT(COALESCE_LIST, $1); }
    | CoalesceList ',' CoalesceListExpression { $$ = ADD($1, $3); }
    ;

CoalesceListExpression
    : Expression { $$ = NT(ROW_VALUE_LIST, $1); }
    ;

SetFunctionSpecification
    : T_COUNT '(' '*' ')' { $$ = NT(COUNT, IDENT("*", true)); }
    | SetFunction
    ;

SetFunction
    : T_AVG '(' SetQuantifier_Opt Expression ')' { $$ = NT(AVG, $3, $4); }
    | T_COUNT '(' SetQuantifier_Opt Expression ')' { $$ = NT(COUNT, $3, $4); }
    | T_MAX '(' SetQuantifier_Opt Expression ')' { $$ = NT(MAX, $3, $4); }
    | T_MIN '(' SetQuantifier_Opt Expression ')' { $$ = NT(MIN, $3, $4); }
    | T_STDDEV '(' SetQuantifier_Opt Expression ')' { $$ = NT(STDDEV, $3, $4); }
    | T_STDDEV_POP '(' SetQuantifier_Opt Expression ')' { $$ = NT(STDDEV_POP, $3, $4); }
    | T_SUM '(' SetQuantifier_Opt Expression ')' { $$ = NT(SUM, $3, $4); }
    | T_VAR '(' SetQuantifier_Opt Expression ')' { $$ = NT(VAR, $3, $4); }
    | T_VAR_POP '(' SetQuantifier_Opt Expression ')' { $$ = NT(VAR_POP, $3, $4); }
    ;

ScalarOrAggrFn
    : IdentLiteral '(' Params_Opt ')' { $$ = NT(FUNC, FN($1), $3); }
    | IdentLiteral '(' SetQuantifier Expression ')'
        { $$ = NT(CUSTOM_AGGR, FN($1), $3, NT(PARAMETER_LIST, $4)); }
    | T_CONVERT '(' ConvertParams ')' { $$ = NT(FUNC, FN("CONVERT"), $3); }
    | T_CAST '(' CastParams ')' { $$ = NT(FUNC, FN("CAST"), $3); }
    | T_EXTRACT '(' ExtractParams ')' { $$ = NT(FUNC, FN("EXTRACT"), $3); }
    | T_USER '(' Params_Opt ')' { $$ = NT(FUNC, FN("USER"), $3); }
    | T_LEFT '(' Params_Opt ')' { $$ = NT(FUNC, FN("LEFT"), $3); }
    | T_RIGHT '(' Params_Opt ')' { $$ = NT(FUNC, FN("RIGHT"), $3); }
    | T_INSERT '(' Params_Opt ')' { $$ = NT(FUNC, FN("INSERT"), $3); }
    | T_NULL '(' Params_Opt ')' { $$ = NT(FUNC, FN("NULL"), $3); }
    | T_TIMESTAMPADD '(' T_TSIDATATYPE ',' Expression ',' Expression ')'
        { $$ = NT(FUNC, FN("TIMESTAMPADD"), NT(PARAMETER_LIST, LIT($3, DATATYPE), $5, $7)); }
    | T_TIMESTAMPDIFF '(' T_TSIDATATYPE ',' Expression ',' Expression ')'
        { $$ = NT(FUNC, FN("TIMESTAMPDIFF"), NT(PARAMETER_LIST, LIT($3, DATATYPE), $5, $7)); }
    | CurrentDateTimeWord '(' Params_Opt ')' { $$ = NT(FUNC, FN($1), $3); }
    ;

/* The datetime value functions: reserved words, also written without parentheses as the
   function without arguments. */
CurrentDateTimeWord
    : T_CURRENT_DATE { $$ = "CURRENT_DATE"; }
    | T_CURRENT_TIME { $$ = "CURRENT_TIME"; }
    | T_CURRENT_TIMESTAMP { $$ = "CURRENT_TIMESTAMP"; }
    ;

Params_Opt
    : ParamList
    | Empty
    ;

ParamList
    : Expression { $$ = NT(PARAMETER_LIST, $1); }
    | ParamList ',' Expression { $$ = ADD($1, $3); }
    ;

ConvertParams
    : Expression ',' T_DATATYPE DataTypeLength_Opt { $$ = NT(PARAMETER_LIST, $1, LIT($3, DATATYPE), $4); }
    ;

CastParams
    : Expression T_AS T_DATATYPE DataTypeLength_Opt { $$ = NT(PARAMETER_LIST, $1, LIT($3, DATATYPE), $4); }
    | Expression T_AS T_DATATYPE '(' T_USINT_LIT ',' T_USINT_LIT ')'
        { $$ = NT(PARAMETER_LIST, $1, LIT($3, DATATYPE), LIT($5, USINT), LIT($7, USINT)); }
    | Expression T_AS Identifier DataTypeLength_Opt { $$ = NT(PARAMETER_LIST, $1, $3, $4); }
    | Expression T_AS T_IDENTIFIER T_IDENTIFIER
        {
            if (!IsDoublePrecision($3, $4))
            {
                SYNTAX_ERROR_BACK(0);
            }
            $$ = NT(PARAMETER_LIST, $1, IDENT($3, false), NUL);
        }
    | Expression T_AS Identifier '(' T_USINT_LIT ',' T_USINT_LIT ')'
        { $$ = NT(PARAMETER_LIST, $1, $3, LIT($5, USINT), LIT($7, USINT)); }
    ;

DataTypeLength_Opt
    : '(' T_USINT_LIT ')' { $$ = LIT($2, USINT); }
    | Empty
    ;

ExtractParams
    : T_YEAR T_FROM Expression { $$ = NT(PARAMETER_LIST, LIT($1, DATATYPE), $3); }
    | T_MONTH T_FROM Expression { $$ = NT(PARAMETER_LIST, LIT($1, DATATYPE), $3); }
    | T_DAY T_FROM Expression { $$ = NT(PARAMETER_LIST, LIT($1, DATATYPE), $3); }
    | T_HOUR T_FROM Expression { $$ = NT(PARAMETER_LIST, LIT($1, DATATYPE), $3); }
    | T_MINUTE T_FROM Expression { $$ = NT(PARAMETER_LIST, LIT($1, DATATYPE), $3); }
    | T_SECOND T_FROM Expression { $$ = NT(PARAMETER_LIST, LIT($1, DATATYPE), $3); }
    ;

ValueVS
    : StdVendorBegin ValueVT StdVendorEnd { $$ = $2; }
    | '{' ValueVT '}' { $$ = $2; }
    ;

ValueVT
    : T_FN ScalarOrAggrFn { $$ = NT(SCALAR_OR_AGGR_FN, $2); }
    | DateTimeTSGuidValueVT
    ;

DateTimeTSGuidValueVT
    : IdentLiteral T_CHAR_STR_LIT
        {
            if (B->IsWord($1, "d"))
            {
                $$ = NT(DATE_LITERAL, LIT($2, DATE));
            }
            else if (B->IsWord($1, "t"))
            {
                $$ = NT(TIME_LITERAL, LIT($2, TIME));
            }
            else if (B->IsWord($1, "ts"))
            {
                $$ = NT(TIMESTAMP_LITERAL, LIT($2, TIMESTAMP));
            }
            else if (B->IsWord($1, "guid"))
            {
                $$ = NT(GUID_LITERAL, LIT($2, GUID));
            }
            else
            {
                SYNTAX_ERROR_BACK(B->ByteLength($2));
            }
        }
    ;

/* ---- Literals, parameters and data types ---- */

UnsignedValueSpecification
    : UnsignedLiteral
    | GeneralValueSpecification
    ;

ValueSpecification
    : Literal
    | GeneralValueSpecification
    ;

UnsignedLiteral
    : UnsignedNumericLiteral
    | GeneralLiteral
    ;

Literal
    : SignedNumericLiteral
    | GeneralLiteral
    ;

UnsignedNumericLiteral
    : ExactNumericLiteral
    | T_APPROX_NUM_LIT { $$ = LIT($1, APPROX_NUM); }
    ;

ExactNumericLiteral
    : T_USINT_LIT { $$ = LIT($1, USINT); }
    | T_DECNUM_LIT { $$ = LIT($1, DECIMAL); }
    ;

SignedNumericLiteral
    : UnsignedNumericLiteral
    | '+' UnsignedNumericLiteral { $$ = NT(UNARY_PLUS_SIGN, $2); }
    | '-' UnsignedNumericLiteral { $$ = NT(UNARY_MINUS_SIGN, $2); }
    ;

GeneralValueSpecification
    : DynamicParameter
    | T_USER { $$ = FLAG(VALUE, USER); }
    ;

DynamicParameter
    : '?' { $$ = B->BuildParameterNode(); }
    ;

GeneralLiteral
    : T_CHAR_STR_LIT { $$ = LIT($1, CHAR_STR); }
    | T_NULL { $$ = LIT("NULL", NULL); }
    | IntervalLiteral
    | '{' IntervalLiteral '}' { $$ = $2; }
    | DateTimeLiteral
    ;

DateTimeLiteral
    : T_DATE T_CHAR_STR_LIT { $$ = NT(DATE_LITERAL, LIT($2, DATE)); }
    | T_TIME T_CHAR_STR_LIT { $$ = NT(TIME_LITERAL, LIT($2, TIME)); }
    | T_TIMESTAMP T_CHAR_STR_LIT { $$ = NT(TIMESTAMP_LITERAL, LIT($2, TIMESTAMP)); }
    ;

IntervalLiteral
    : T_INTERVAL IntervalSign_Opt IntervalString T_YEAR IntervalLeadingPrecision_Opt ToYear_Opt
        { $$ = INTERVAL_LIT(YEAR, $2, $3, $5, nullptr); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_YEAR IntervalLeadingPrecision_Opt T_TO T_MONTH
        { $$ = INTERVAL_LIT(YEAR_TO_MONTH, $2, $3, $5, nullptr); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_MONTH IntervalLeadingPrecision_Opt ToMonth_Opt
        { $$ = INTERVAL_LIT(MONTH, $2, $3, $5, nullptr); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_DAY IntervalLeadingPrecision_Opt ToDay_Opt
        { $$ = INTERVAL_LIT(DAY, $2, $3, $5, nullptr); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_DAY IntervalLeadingPrecision_Opt T_TO T_HOUR
        { $$ = INTERVAL_LIT(DAY_TO_HOUR, $2, $3, $5, nullptr); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_DAY IntervalLeadingPrecision_Opt T_TO T_MINUTE
        { $$ = INTERVAL_LIT(DAY_TO_MINUTE, $2, $3, $5, nullptr); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_DAY IntervalLeadingPrecision_Opt T_TO T_SECOND
      IntervalFractionalSecondsPrecision_Opt
        { $$ = INTERVAL_LIT(DAY_TO_SECOND, $2, $3, $5, $8); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_HOUR IntervalLeadingPrecision_Opt ToHour_Opt
        { $$ = INTERVAL_LIT(HOUR, $2, $3, $5, nullptr); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_HOUR IntervalLeadingPrecision_Opt T_TO T_MINUTE
        { $$ = INTERVAL_LIT(HOUR_TO_MINUTE, $2, $3, $5, nullptr); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_HOUR IntervalLeadingPrecision_Opt T_TO T_SECOND
      IntervalFractionalSecondsPrecision_Opt
        { $$ = INTERVAL_LIT(HOUR_TO_SECOND, $2, $3, $5, $8); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_MINUTE IntervalLeadingPrecision_Opt ToMinute_Opt
        { $$ = INTERVAL_LIT(MINUTE, $2, $3, $5, nullptr); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_MINUTE IntervalLeadingPrecision_Opt T_TO T_SECOND
      IntervalFractionalSecondsPrecision_Opt
        { $$ = INTERVAL_LIT(MINUTE_TO_SECOND, $2, $3, $5, $8); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_SECOND IntervalLeadingPrecision_Opt ToSecond_Opt
        { $$ = INTERVAL_LIT(SECOND, $2, $3, $5, nullptr); }
    | T_INTERVAL IntervalSign_Opt IntervalString T_SECOND IntervalSecondsPrecision_Opt ToSecond_Opt
        { $$ = INTERVAL_LIT(SECOND, $2, $3, $5->GetChild(0), $5->GetChild(1)); }
    ;

IntervalSign_Opt
    : '+' { $$ = LIT("+", USINT); }
    | '-' { $$ = LIT("-", USINT); }
    | Empty
    ;

IntervalString
    : T_CHAR_STR_LIT { $$ = LIT($1, CHAR_STR); }
    ;

IntervalLeadingPrecision_Opt
    : '(' T_USINT_LIT ')' { $$ = LIT($2, USINT); }
    | Empty
    ;

IntervalFractionalSecondsPrecision_Opt
    : '(' T_USINT_LIT ')' { $$ = LIT($2, USINT); }
    | Empty
    ;

IntervalSecondsPrecision_Opt
    : '(' T_USINT_LIT ',' T_USINT_LIT ')' { $$ = NT(INTERVAL_SECONDS_PRECISION, LIT($2, USINT), LIT($4, USINT)); }
    ;

ToYear_Opt : T_TO T_YEAR { $$ = nullptr; } | Empty ;
ToMonth_Opt : T_TO T_MONTH { $$ = nullptr; } | Empty ;
ToDay_Opt : T_TO T_DAY { $$ = nullptr; } | Empty ;
ToHour_Opt : T_TO T_HOUR { $$ = nullptr; } | Empty ;
ToMinute_Opt : T_TO T_MINUTE { $$ = nullptr; } | Empty ;
ToSecond_Opt : T_TO T_SECOND { $$ = nullptr; } | Empty ;

DataType
    : IntervalType Empty { $$ = ADD($1, $2); }
    | Identifier Empty { $$ = NT(DATA_TYPE, $1, $2); }
    | T_IDENTIFIER T_IDENTIFIER Empty
        {
            if (!IsDoublePrecision($1, $2))
            {
                SYNTAX_ERROR_BACK(0);
            }
            $$ = NT(DATA_TYPE, IDENT($1, false), $3);
        }
    | Identifier '(' DataTypeAttributeList ')' { $$ = NT(DATA_TYPE, $1, $3); }
    ;

DataTypeAttributeList
    : DataTypeAttributeValue { $$ = NT(DATA_TYPE_ATTRIBUTE_LIST, $1); }
    | DataTypeAttributeList ',' DataTypeAttributeValue { $$ = ADD($1, $3); }
    ;

DataTypeAttributeValue
    : Identifier
    | Literal
    ;

IntervalType
    : T_INTERVAL T_YEAR IntervalLeadingPrecision_Opt ToYear_Opt { $$ = INTERVAL_TYPE(YEAR, $3, nullptr); }
    | T_INTERVAL T_YEAR IntervalLeadingPrecision_Opt T_TO T_MONTH { $$ = INTERVAL_TYPE(YEAR_TO_MONTH, $3, nullptr); }
    | T_INTERVAL T_MONTH IntervalLeadingPrecision_Opt ToMonth_Opt { $$ = INTERVAL_TYPE(MONTH, $3, nullptr); }
    | T_INTERVAL T_DAY IntervalLeadingPrecision_Opt ToDay_Opt { $$ = INTERVAL_TYPE(DAY, $3, nullptr); }
    | T_INTERVAL T_DAY IntervalLeadingPrecision_Opt T_TO T_HOUR { $$ = INTERVAL_TYPE(DAY_TO_HOUR, $3, nullptr); }
    | T_INTERVAL T_DAY IntervalLeadingPrecision_Opt T_TO T_MINUTE { $$ = INTERVAL_TYPE(DAY_TO_MINUTE, $3, nullptr); }
    | T_INTERVAL T_DAY IntervalLeadingPrecision_Opt T_TO T_SECOND IntervalFractionalSecondsPrecision_Opt
        { $$ = INTERVAL_TYPE(DAY_TO_SECOND, $3, $6); }
    | T_INTERVAL T_HOUR IntervalLeadingPrecision_Opt ToHour_Opt { $$ = INTERVAL_TYPE(HOUR, $3, nullptr); }
    | T_INTERVAL T_HOUR IntervalLeadingPrecision_Opt T_TO T_MINUTE { $$ = INTERVAL_TYPE(HOUR_TO_MINUTE, $3, nullptr); }
    | T_INTERVAL T_HOUR IntervalLeadingPrecision_Opt T_TO T_SECOND IntervalFractionalSecondsPrecision_Opt
        { $$ = INTERVAL_TYPE(HOUR_TO_SECOND, $3, $6); }
    | T_INTERVAL T_MINUTE IntervalLeadingPrecision_Opt ToMinute_Opt { $$ = INTERVAL_TYPE(MINUTE, $3, nullptr); }
    | T_INTERVAL T_MINUTE IntervalLeadingPrecision_Opt T_TO T_SECOND IntervalFractionalSecondsPrecision_Opt
        { $$ = INTERVAL_TYPE(MINUTE_TO_SECOND, $3, $6); }
    | T_INTERVAL T_SECOND IntervalLeadingPrecision_Opt ToSecond_Opt { $$ = INTERVAL_TYPE(SECOND, $3, nullptr); }
    | T_INTERVAL T_SECOND IntervalSecondsPrecision_Opt ToSecond_Opt
        { $$ = INTERVAL_TYPE(SECOND, $3->GetChild(0), $3->GetChild(1)); }
    ;

%%

void yyerror(YYLTYPE* in_location, PSParseTreeBuilder* B, const char* in_message)
{
    B->SetErrorMessageAndPosition(in_message, in_location->last_column);
}

int PSScanToken(YYSTYPE* out_value, YYLTYPE* out_location, void* in_scanner);

int yylex(YYSTYPE* out_value, YYLTYPE* out_location, PSParseTreeBuilder* B)
{
    B->TrackPosition(&out_location->last_column);
    return PSScanToken(out_value, out_location, B->GetLexer()->GetScanner());
}
