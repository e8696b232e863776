// The value of the single-field interval kinds YEAR, MONTH, DAY, HOUR and MINUTE: a magnitude and a
// sign; the column's type code says which unit the magnitude counts.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVSINGLEFIELDINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVSINGLEFIELDINTERVAL_H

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
class ZOVSingleFieldInterval : public ZOVIntervalOperatorsT<ZOVSingleFieldInterval>
{
public:
    // Zero, positive.
    ZOVSingleFieldInterval();

    // Throws the kind's invalid-value error, with the printed value, when a field is out of
    // range; a zero value is made positive.
    ZOVSingleFieldInterval(uint32_t in_value, bool in_isNegative);

    // Start from zero, then parse.
    ZOVSingleFieldInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision, bool in_throwOnError);
    ZOVSingleFieldInterval(const varav_wstring& in_text, bool in_throwOnError);
    ZOVSingleFieldInterval(const std::string& in_text, bool in_throwOnError);
    ZOVSingleFieldInterval(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVSingleFieldInterval(const char* in_text, bool in_throwOnError);

    // Range test of the fields.
    static bool Validate(uint32_t in_value);

    uint32_t value;
    bool isNegative;

private:
    friend class ZOVIntervalT<ZOVSingleFieldInterval>;
    friend class ZOVIntervalOperatorsT<ZOVSingleFieldInterval>;

    static constexpr ZOVIntervalCore::Layout LAYOUT = {
        1, {}, {0}, false, SI_ERR_INVALID_SINGLE_FIELD_INTERVAL_VALUE};

    ZOVIntervalCore::Value ToCore() const;
    static ZOVSingleFieldInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
