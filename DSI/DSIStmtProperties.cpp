/*
 * Translates ODBC statement attribute numbers into property keys, and property keys into the keys
 * of their upper and lower limits. Constant tables are copied once into the maps and the key list
 * of a single shared instance, which is handed out as const. Both lookups return false for an
 * unknown key and then leave the output argument as it was.
 */
#include "DSI/DSIStmtProperties.h"

namespace Varav
{
namespace DSI
{

namespace
{

struct AttributeRow
{
    int32_t m_attribute;
    DSIStmtPropertyKey m_key;
};

// The upper limit comes before the lower one. DSIStatement relies on that order when it reads
// first and second of the pair built from a row.
struct LimitRow
{
    DSIStmtPropertyKey m_key;
    DSIStmtPropertyKey m_upper;
    DSIStmtPropertyKey m_lower;
};

constexpr AttributeRow STMT_ATTRIBUTE_ROWS[] = {
    {0, DSI_STMT_QUERY_TIMEOUT},  // SQL_ATTR_QUERY_TIMEOUT
    {1, DSI_STMT_MAX_ROWS},       // SQL_ATTR_MAX_ROWS
    {3, DSI_STMT_MAX_LENGTH},     // SQL_ATTR_MAX_LENGTH
    {11, DSI_STMT_RETRIEVE_DATA}, // SQL_ATTR_RETRIEVE_DATA
};

// A property without a row here makes DSIStatement throw when it looks for its limits, so a new
// property that is to be checked needs one.
constexpr LimitRow STMT_LIMIT_ROWS[] = {
    {DSI_STMT_MAX_LENGTH, DSI_STMT_MAX_LENGTH_UPPER_LIMIT, DSI_STMT_MAX_LENGTH_LOWER_LIMIT},
    {DSI_STMT_MAX_ROWS, DSI_STMT_MAX_ROWS_UPPER_LIMIT, DSI_STMT_MAX_ROWS_LOWER_LIMIT},
    {DSI_STMT_QUERY_TIMEOUT, DSI_STMT_QUERY_TIMEOUT_UPPER_LIMIT, DSI_STMT_QUERY_TIMEOUT_LOWER_LIMIT},
    {DSI_STMT_ROWSET_SIZE, DSI_STMT_ROWSET_SIZE_UPPER_LIMIT, DSI_STMT_ROWSET_SIZE_LOWER_LIMIT},
};

// The rowset-size limits are stored by derived statements only, so they are not listed.
constexpr DSIStmtPropertyKey STMT_PROPERTY_LIST[] = {
    DSI_STMT_MAX_LENGTH,
    DSI_STMT_MAX_ROWS,
    DSI_STMT_QUERY_TIMEOUT,
    DSI_STMT_UNMAPPED_4,
    DSI_STMT_RETRIEVE_DATA,
    DSI_STMT_ROWSET_SIZE,
    DSI_STMT_MAX_LENGTH_UPPER_LIMIT,
    DSI_STMT_MAX_LENGTH_LOWER_LIMIT,
    DSI_STMT_MAX_ROWS_UPPER_LIMIT,
    DSI_STMT_MAX_ROWS_LOWER_LIMIT,
    DSI_STMT_QUERY_TIMEOUT_UPPER_LIMIT,
    DSI_STMT_QUERY_TIMEOUT_LOWER_LIMIT,
};

} // namespace

DSIStmtProperties::DSIStmtProperties()
{
    // Since emplace keeps the entry already present, the first of two rows with the same attribute
    // would win.
    for (const AttributeRow& row : STMT_ATTRIBUTE_ROWS)
    {
        m_attributeMap.emplace(row.m_attribute, row.m_key);
    }
    for (const LimitRow& row : STMT_LIMIT_ROWS)
    {
        m_limitationMap.emplace(row.m_key, DSIStmtPropertyLimitKeys(row.m_upper, row.m_lower));
    }
    m_propertyList.reserve(sizeof(STMT_PROPERTY_LIST) / sizeof(STMT_PROPERTY_LIST[0]));
    m_propertyList.assign(std::begin(STMT_PROPERTY_LIST), std::end(STMT_PROPERTY_LIST));
}

const DSIStmtProperties& DSIStmtProperties::GetInstance()
{
    // The instance is built on the first call, and the language guarantees that threads arriving
    // together build it only once.
    static const DSIStmtProperties s_instance;
    return s_instance;
}

// Attribute 3 gives DSI_STMT_MAX_LENGTH; 2 has no row, so the result is false.
bool DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(int32_t in_attribute,
                                                       DSIStmtPropertyKey& out_key) const
{
    std::map<int32_t, DSIStmtPropertyKey>::const_iterator found = m_attributeMap.find(in_attribute);
    if (m_attributeMap.end() == found)
    {
        return false;
    }
    out_key = found->second;
    return true;
}

bool DSIStmtProperties::MapDSIStmtPropKeyToDSIStmtPropLimitations(DSIStmtPropertyKey in_key,
                                                                  DSIStmtPropertyLimitKeys& out_limits) const
{
    std::map<DSIStmtPropertyKey, DSIStmtPropertyLimitKeys>::const_iterator found =
        m_limitationMap.find(in_key);
    if (m_limitationMap.end() == found)
    {
        return false;
    }
    out_limits = found->second;
    return true;
}

} // namespace DSI
} // namespace Varav
