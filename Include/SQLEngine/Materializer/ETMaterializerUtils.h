// Operations the materializers share.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETMATERIALIZERUTILS_H
#define VARAV_SQLENGINE_MATERIALIZER_ETMATERIALIZERUTILS_H

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class ETMaterializerUtils
{
public:
    // Whether a value of one type can stand for a value of the other without a conversion:
    // the same SQL type and user data type and then
    // - two character or wide-character types without a user data type: the same encoding
    //   (their lengths do not matter);
    // - binary, character and wide-character types otherwise: the same length;
    // - NUMERIC and DECIMAL: the same precision and scale;
    // - the integer types: the same signedness;
    // - TIME and TIMESTAMP: the same fractional-seconds precision;
    // - intervals: the same leading precision and, with a seconds field, the same
    //   fractional-seconds precision;
    // - every other type (BIT, the approximate numerics, DATE, GUID, ...): nothing more.
    static bool IsMetadataEqual(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right);

    ETMaterializerUtils() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
