// Stateless helpers shared by the algebra builders, nodes, metadata rules and semantic checks:
// tests on SQL types and nodes, searches in algebra and parse trees, qualified names for
// messages, the data source's catalog, schema and read-only settings, the legal-conversion
// matrix, and the translation of parser values into the engine's enumerations.
#ifndef VARAV_SQLENGINE_AETREE_AEUTILS_H
#define VARAV_SQLENGINE_AETREE_AEUTILS_H

#include "SQLEngine/AETree/AENodeType.h"
#include "SQLEngine/AETree/AEQColumnName.h"
#include "SQLEngine/AETree/AEQTableName.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/DSIExt/SEQuantifierType.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/Parser/PSDataType.h"
#include "SQLEngine/Parser/PSFlagValue.h"
#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}
namespace DSI
{
class DSIColumnMetadata;
class IColumn;
} // namespace DSI

namespace SQLEngine
{

class AENode;
class AETable;
class DSIExtDataEngineContext;
class PSParseNode;

class AEUtils
{
public:
    // Integer, exact or approximate numeric, or BIT.
    static bool IsTypeNumeric(const Support::SqlTypeMetadata& in_metadata);

    // The long type of a character, wide character or binary type's kind: SQL_LONGVARCHAR,
    // SQL_WLONGVARCHAR or SQL_LONGVARBINARY.
    static int16_t LongTypeOfKind(const Support::SqlTypeMetadata& in_metadata);

    // For the integer types: whether both operands are unsigned; for every other type true.
    static bool IsCoercedTypeUnsigned(int16_t in_sqlType, bool in_isLeftUnsigned, bool in_isRightUnsigned);

    // The type of higher precedence of the two (date-times, intervals, long characters, GUID,
    // numbers, then the variable and wide characters); the first when neither is ranked.
    static int16_t ComputeTypeUsingPrecedence(int16_t in_first, int16_t in_second);

    // The conversion bit (SQL_CVT_*) of the type's target group; SQL error "InvalidSqlDataType"
    // for any other type.
    static uint32_t SqlTypeToBitMask(int16_t in_sqlType);

    // Whether a value of the source type may become one of the target type. A source type
    // outside the matrix converts only to itself; a target outside it throws "InvalidSqlDataType".
    static bool IsConversionLegal(int16_t in_sourceType, int16_t in_targetType);

    // A parameter, or a parameter under one or more minus signs.
    static bool IsDynamicParameter(const AENode* in_node);

    // Whether the value's type only stands in for that of parameters bound later: a parameter
    // whose place gave it no type, under minus signs, or every result of a CASE, argument of
    // COALESCE or IFNULL, or NULLIF's first argument that is not a NULL such a value.
    static bool HasStandInType(AENode* in_node);

    // The first node of the type in the subtree, the root first, in pre-order; null if none.
    static AENode* FindNextAENodeOfType(AENode* in_root, AENodeType in_type);

    // Whether the subtree (null: nothing) reads the data-engine table that in_table reads, under
    // any correlation name and at any depth (a sub-query of a condition, a derived table).
    static bool ReadsDataEngineTable(AENode* in_root, const AETable* in_table);

    // The first parse node of the data kind in pre-order; an identifier must also have the name
    // as its text. Null if none.
    static PSParseNode* FindNextParseNodeOfType(PSParseNode* in_root, PSDataType in_type,
                                                const Support::varav_wstring& in_name);

    // A new copy of the type: SQL type and sign, length or interval precision, scale,
    // precision, encoding and octet length.
    static Support::AutoPtr<Support::SqlTypeMetadata>
    CloneMetadata(const Support::SqlTypeMetadata& in_source);

    // Whether the two types describe the same values: SQL type and sign, precision, scale,
    // length or interval precision and octet length alike.
    static bool IsSameValueType(const Support::SqlTypeMetadata& in_left,
                                const Support::SqlTypeMetadata& in_right);

    // Copies the column length, nullability, coercibility and (between two objects) the shared
    // collation; nothing else.
    static void CopyColMetadata(const DSI::DSIColumnMetadata& in_source, DSI::DSIColumnMetadata& io_target);
    static void CopyColMetadata(DSI::IColumn* in_source, DSI::DSIColumnMetadata* io_target);

    // catalog.schema.table with the parts present; a catalog without schema gives two dots.
    static Support::varav_wstring GetQualifier(const AEQTableName& in_name);

    // The qualifier, a dot when it is not empty, then the column name; an empty column name
    // throws SEInvalidArgumentException.
    static Support::varav_wstring GetQColString(const AEQColumnName& in_name);

    // The same from a column's own names; a null column throws SEInvalidArgumentException.
    static Support::varav_wstring GetQColString(DSI::IColumn* in_column);

    // Without the character at both ends when the text starts with it (a text that is only the
    // character becomes empty); otherwise an unchanged copy.
    static Support::varav_wstring StripCharFromEnds(const Support::varav_wstring& in_text,
                                                    const Support::varav_wstring& in_char);

    // Fills the name from a column-reference parse node of four children (catalog, schema,
    // table, column; a flag as column with a table is "*").
    static void GetColumnNames(PSParseNode* in_node, AEQColumnName& out_name);

    // Checks a written catalog and schema against what the data source supports, takes a lone
    // schema as the catalog on a data source with catalogs but no schemas, and fills in the
    // current catalog when asked. Changes nothing when it throws.
    static void AdjustCatalogAndSchema(DSIExtDataEngineContext* in_context,
                                       Support::varav_wstring& io_catalog, Support::varav_wstring& io_schema,
                                       bool in_useDefaultCatalog);

    // SQL error "InvalidOpDriverReadOnly" naming the object when the data source or the
    // connection is read-only.
    static void CheckReadOnly(DSIExtDataEngineContext* in_context,
                              const Support::varav_wstring& in_objectName);

    static SEComparisonType TranslatePTComparisonType(PSNonTerminalType in_type);
    static SEQuantifierType TranslatePTQuantifierFlag(PSFlagValue in_flag);

    // The quantifier written at the child: none or ALL gives ALL, DISTINCT gives DISTINCT.
    static SESetQuantifier GetSetQuantifier(PSParseNode* in_node, uint32_t in_child);

    // "ALL" or "DISTINCT", as function log texts show the quantifier; any other value is a
    // logic error.
    static Support::varav_wstring GetSetQuantifierString(SESetQuantifier in_quantifier);
};

} // namespace SQLEngine
} // namespace Varav

#endif
