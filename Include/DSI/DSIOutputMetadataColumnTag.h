// Names one column kind of the catalog results; sources, filters and restriction maps refer to
// columns by it. 67 to 70 name no column: they are restriction keys only.
#ifndef VARAV_DSI_DSIOUTPUTMETADATACOLUMNTAG_H
#define VARAV_DSI_DSIOUTPUTMETADATACOLUMNTAG_H

namespace Varav
{
namespace DSI
{

enum DSIOutputMetadataColumnTag
{
    TAG_TABLE_CAT = 0,
    TAG_TABLE_SCHEM = 1,
    TAG_TABLE_NAME = 2,
    TAG_TABLE_TYPE = 3,
    TAG_REMARKS = 4,
    TAG_PROCEDURE_NAME = 5,
    TAG_NUM_INPUT_PARAMS = 6,
    TAG_NUM_OUTPUT_PARAMS = 7,
    TAG_NUM_RESULT_SETS = 8,
    TAG_PROCEDURE_TYPE = 9,
    TAG_COLUMN_NAME = 10,
    TAG_GRANTOR = 11,
    TAG_GRANTEE = 12,
    TAG_PRIVILEGE = 13,
    TAG_IS_GRANTABLE = 14,
    TAG_DATA_TYPE = 15,
    TAG_TYPE_NAME = 16,
    TAG_COLUMN_SIZE = 17,
    TAG_BUFFER_LENGTH = 18,
    TAG_DECIMAL_DIGITS = 19,
    TAG_NUM_PREC_RADIX = 20,
    TAG_NULLABLE = 21,
    TAG_COLUMN_DEF = 22,
    TAG_SQL_DATA_TYPE = 23,
    TAG_SQL_DATETIME_SUB = 24,
    TAG_CHAR_OCTET_LENGTH = 25,
    TAG_ORDINAL_POSITION = 26,
    TAG_IS_NULLABLE = 27,
    TAG_COLUMN_TYPE = 28,
    TAG_PKTABLE_CAT = 29,
    TAG_PKTABLE_SCHEM = 30,
    TAG_PKTABLE_NAME = 31,
    TAG_PKCOLUMN_NAME = 32,
    TAG_PK_NAME = 33,
    TAG_FKTABLE_CAT = 34,
    TAG_FKTABLE_SCHEM = 35,
    TAG_FKTABLE_NAME = 36,
    TAG_FKCOLUMN_NAME = 37,
    TAG_KEY_SEQ = 38,
    TAG_UPDATE_RULE = 39,
    TAG_DELETE_RULE = 40,
    TAG_FK_NAME = 41,
    TAG_DEFERRABILITY = 42,
    TAG_NON_UNIQUE = 43,
    TAG_INDEX_QUALIFIER = 44,
    TAG_INDEX_NAME = 45,
    TAG_TYPE = 46,
    TAG_ASC_OR_DESC = 47,
    TAG_CARDINALITY = 48,
    TAG_PAGES = 49,
    TAG_FILTER_CONDITION = 50,
    TAG_LITERAL_PREFIX = 53,
    TAG_LITERAL_SUFFIX = 54,
    TAG_CREATE_PARAMS = 55,
    TAG_CASE_SENSITIVE = 56,
    TAG_SEARCHABLE = 57,
    TAG_UNSIGNED_ATTRIBUTE = 58,
    TAG_FIXED_PREC_SCALE = 59,
    TAG_AUTO_UNIQUE_VALUE = 60,
    TAG_LOCAL_TYPE_NAME = 61,
    TAG_MINIMUM_SCALE = 62,
    TAG_MAXIMUM_SCALE = 63,
    TAG_INTERVAL_PRECISION = 64,
    TAG_SCOPE = 65,
    TAG_PSEUDO_COLUMN = 66,
    TAG_IDENTIFIER_TYPE = 67,
    TAG_SPECIAL_NULLABLE = 68,
    TAG_UNIQUE = 69,
    TAG_RESERVED = 70,
    TAG_IS_RESULT_SET_COLUMN = 71,
    TAG_USER_DATA_TYPE = 72
};

// Where a catalog result column's value comes from.
enum DSIDerivedMetadataColumnID
{
    // From the metadata source, by the column's tag.
    DERIVED_COLUMN_NONE = 200,
    // Always NULL; the source is never asked.
    DERIVED_COLUMN_NULL = 201
};

} // namespace DSI
} // namespace Varav

#endif
