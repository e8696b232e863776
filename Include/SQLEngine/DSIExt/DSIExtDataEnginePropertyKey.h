// The properties of a data engine built on the extension framework, which tune parsing,
// optimisation, materialisation and logging. All are "Y"/"N" texts except the tree-log mask and
// the bound of computed values.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTDATAENGINEPROPERTYKEY_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTDATAENGINEPROPERTYKEY_H

#include "Support/AttributeData.h"
#include "Support/AutoValueMap.h"

namespace Varav
{
namespace SQLEngine
{

enum DSIExtDataEnginePropertyKey
{
    DSIEXT_DE_EMPTY_STRING_IS_NULL = 0,
    DSIEXT_DE_USE_JOIN_INDEXES = 1,
    DSIEXT_DE_USE_RESULT_CACHING = 2,
    DSIEXT_DE_REORDER_JOINS = 3,
    // Unsigned 32-bit mask of the algebra-tree dumps.
    DSIEXT_DE_TREE_LOG_FLAGS = 4,
    DSIEXT_DE_COALESCE_GROUP_BY = 5,
    DSIEXT_DE_SKIP_PARSER_LIMITS = 6,
    DSIEXT_DE_LOG_PARSE_TREE = 7,
    DSIEXT_DE_LOG_EXECUTION_TREE = 8,
    DSIEXT_DE_USE_INDEXES = 9,
    DSIEXT_DE_USE_COVERING_INDEXES = 10,
    DSIEXT_DE_WIDEN_PARAMETER_LENGTH = 11,
    // Unsigned 32-bit: the most bytes a character or binary value that the engine computes
    // (REPEAT, SPACE, CONCAT, INSERT, REPLACE, ...) may take; a longer one is refused with string
    // data right truncation before it is built. 0 leaves only the engine's own bound of a value.
    DSIEXT_DE_MAX_COMPUTED_VALUE_SIZE = 12
};

const int DSIEXT_DE_PROPERTY_COUNT = 13;

// The default of DSIEXT_DE_MAX_COMPUTED_VALUE_SIZE: 64 MiB.
const uint32_t DSIEXT_DEFAULT_MAX_COMPUTED_VALUE_SIZE = 64U * 1024U * 1024U;

// Bits of DSIEXT_DE_TREE_LOG_FLAGS.
const uint32_t DSIEXT_TREE_LOG_PRE_OPTIMIZE = 0x1;
const uint32_t DSIEXT_TREE_LOG_POST_REORDER = 0x2;
const uint32_t DSIEXT_TREE_LOG_POST_OPTIMIZE = 0x4;
const uint32_t DSIEXT_TREE_LOG_POST_PASSDOWN = 0x8;
const uint32_t DSIEXT_TREE_LOG_GRAPHVIZ = 0x10;

// The values are owned by the map.
typedef Support::AutoValueMap<DSIExtDataEnginePropertyKey, Support::AttributeData>
    DSIExtDataEnginePropertyMap;

} // namespace SQLEngine
} // namespace Varav

#endif
