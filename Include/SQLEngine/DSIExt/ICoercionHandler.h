// A data engine's own rules for the result type of an operation over two operands. Every Type
// operation answers a new type that the caller owns, or null to let the engine apply its own
// rule; every ColumnMetadata operation may change the result's column description after the
// engine has filled it.
#ifndef VARAV_SQLENGINE_DSIEXT_ICOERCIONHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_ICOERCIONHANDLER_H

#include "DSI/Client/DSIColumnMetadata.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ICoercionHandler
{
public:
    virtual ~ICoercionHandler() {}

    // The type two compared operands are compared in (comparisons, quantified comparisons,
    // simple CASE).
    virtual Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceComparisonType(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right,
                         uint32_t in_leftSize, uint32_t in_rightSize) = 0;

    // The type an IN predicate compares in, from the tested value and the list's (or the
    // sub-query column's) types.
    virtual Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceInType(const Support::SqlTypeMetadata& in_left,
                 const std::vector<Support::SqlTypeMetadata*>& in_rights, uint32_t in_leftSize,
                 const std::vector<uint32_t>& in_rightSizes) = 0;

    virtual Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceLikeType(const Support::SqlTypeMetadata& in_operand, const Support::SqlTypeMetadata& in_pattern,
                   uint32_t in_operandSize, uint32_t in_patternSize) = 0;

    virtual void CoerceLikeColumnMetadata(const DSI::DSIColumnMetadata& in_operand,
                                          const DSI::DSIColumnMetadata& in_pattern,
                                          const DSI::DSIColumnMetadata& in_escape,
                                          DSI::DSIColumnMetadata* io_result) = 0;

    virtual Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceDivideType(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right,
                     uint32_t in_leftSize, uint32_t in_rightSize) = 0;

    virtual void CoerceDivideColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                            const DSI::DSIColumnMetadata& in_right,
                                            DSI::DSIColumnMetadata& io_result) = 0;

    virtual Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceMinusType(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right,
                    uint32_t in_leftSize, uint32_t in_rightSize) = 0;

    virtual void CoerceMinusColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                           const DSI::DSIColumnMetadata& in_right,
                                           DSI::DSIColumnMetadata& io_result) = 0;

    virtual Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceMultiplyType(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right,
                       uint32_t in_leftSize, uint32_t in_rightSize) = 0;

    virtual void CoerceMultiplyColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                              const DSI::DSIColumnMetadata& in_right,
                                              DSI::DSIColumnMetadata& io_result) = 0;

    virtual Support::AutoPtr<Support::SqlTypeMetadata>
    CoercePlusType(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right,
                   uint32_t in_leftSize, uint32_t in_rightSize) = 0;

    virtual void CoercePlusColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                          const DSI::DSIColumnMetadata& in_right,
                                          DSI::DSIColumnMetadata& io_result) = 0;

    // One column pair of a UNION, or two result branches of a CASE.
    virtual Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceUnionType(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right,
                    uint32_t in_leftSize, uint32_t in_rightSize) = 0;

    virtual void CoerceUnionColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                           const DSI::DSIColumnMetadata& in_right,
                                           DSI::DSIColumnMetadata& io_result) = 0;

    // The scalar functions over two operands (LOCATE, CONCAT, INSERT, REPLACE, MOD).
    virtual Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceOtherType(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right,
                    uint32_t in_leftSize, uint32_t in_rightSize) = 0;

    // Comparisons, IN, simple CASE and the concatenating functions, once the engine has filled
    // the result.
    virtual void CoerceOtherColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                           const DSI::DSIColumnMetadata& in_right,
                                           DSI::DSIColumnMetadata& io_result) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
