// The value of an INTERVAL YEAR TO MONTH: years and months with one sign, text form [-]Y-MM.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVYEARMONTHINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVYEARMONTHINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/TypedDataWrapper/ZOVIntervalOperatorsT.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

// Parsing, printing, ordering and arithmetic come from ZOVIntervalOperatorsT.
class ZOVYearMonthInterval : public ZOVIntervalOperatorsT<ZOVYearMonthInterval>
{
public:
    // Zero, positive.
    ZOVYearMonthInterval();

    // Throws the kind's invalid-value error, with the printed value, when a field is out of
    // range; a zero value is made positive.
    ZOVYearMonthInterval(uint32_t in_year, uint32_t in_month, bool in_isNegative);

    // Start from zero, then parse.
    ZOVYearMonthInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision, bool in_throwOnError);
    ZOVYearMonthInterval(const varav_wstring& in_text, bool in_throwOnError);
    ZOVYearMonthInterval(const std::string& in_text, bool in_throwOnError);
    ZOVYearMonthInterval(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVYearMonthInterval(const char* in_text, bool in_throwOnError);

    // Range test of the fields.
    static bool Validate(uint32_t in_year, uint32_t in_month);

    uint32_t year;
    uint32_t month;
    bool isNegative;

private:
    friend class ZOVIntervalT<ZOVYearMonthInterval>;
    friend class ZOVIntervalOperatorsT<ZOVYearMonthInterval>;

    static constexpr ZOVIntervalCore::Layout LAYOUT = {
        2, {'-'}, {0, 12}, false, SI_ERR_INVALID_YEAR_MONTH_INTERVAL_VALUE};

    ZOVIntervalCore::Value ToCore() const;
    static ZOVYearMonthInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
