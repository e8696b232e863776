/*
 * Maps a collation type to its name by using the enum value as an index, so the order of the names
 * must follow the enum.
 */
#include "DSI/DSIExtCollationTypeTable.h"

namespace Varav
{
namespace DSI
{

namespace
{

const std::string s_names[] = {
    "standard", "big5han", "dictionary", "direct",   "gb2312han", "phonebook",
    "phonetic", "pinyin",  "reformed",   "search",   "stroke",    "traditional",
    "unihan",   "compat",  "eor",        "searchjl", "zhuyin",
};

} // namespace

const std::string& DSIExtCollationTypeTable::GetValue(DSICollationType in_type)
{
    // An invalid type gives "standard", the entry at index 0, instead of reading past the array.
    return s_names[IsValid(in_type) ? in_type : 0];
}

} // namespace DSI
} // namespace Varav
