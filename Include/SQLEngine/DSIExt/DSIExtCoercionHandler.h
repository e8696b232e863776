// The coercion handler of the framework: no rule of its own, so the engine applies its tables.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCOERCIONHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCOERCIONHANDLER_H

#include "SQLEngine/DSIExt/ICoercionHandler.h"

namespace Varav
{
namespace SQLEngine
{

// Answers the engine's questions about the result type of an operation on two or more operands.
// For LIKE, the four arithmetic operators, UNION and the remaining cases there are two questions:
// one hands back a type, the other works on column metadata that the caller passes in. Comparison
// and IN have the type question alone. The class adds no fields, so no answer can depend on an
// earlier call through state kept here. None of the overrides is final, so a data engine can
// derive from this class and replace just the operations it has rules for.
class DSIExtCoercionHandler : public ICoercionHandler
{
public:
    DSIExtCoercionHandler() {}
    // The override compiles only because the base destructor is virtual, so deleting a handler
    // through an ICoercionHandler pointer also runs the destructor of a derived class.
    ~DSIExtCoercionHandler() override {}

    // The returned AutoPtr hands ownership to the caller, and unlike the operand references it can
    // be empty. Both types and both sizes are interchangeable to the compiler, so swapped operands
    // go unnoticed.
    Support::AutoPtr<Support::SqlTypeMetadata> CoerceComparisonType(const Support::SqlTypeMetadata& in_left,
                                                                    const Support::SqlTypeMetadata& in_right,
                                                                    uint32_t in_leftSize,
                                                                    uint32_t in_rightSize) override;

    // Takes the whole list at once, so x IN (a, b, c) is one call with three right types rather
    // than three comparisons. The sizes travel in a vector of their own, which has to stay in step
    // with the types.
    Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceInType(const Support::SqlTypeMetadata& in_left,
                 const std::vector<Support::SqlTypeMetadata*>& in_rights, uint32_t in_leftSize,
                 const std::vector<uint32_t>& in_rightSizes) override;

    // Only the operand and the pattern take part in choosing the type; the escape has no parameter
    // here, though the metadata step below receives it.
    Support::AutoPtr<Support::SqlTypeMetadata> CoerceLikeType(const Support::SqlTypeMetadata& in_operand,
                                                              const Support::SqlTypeMetadata& in_pattern,
                                                              uint32_t in_operandSize,
                                                              uint32_t in_patternSize) override;

    // Differs from the other metadata steps in taking three inputs and in receiving the result by
    // pointer instead of by reference.
    void CoerceLikeColumnMetadata(const DSI::DSIColumnMetadata& in_operand,
                                  const DSI::DSIColumnMetadata& in_pattern,
                                  const DSI::DSIColumnMetadata& in_escape,
                                  DSI::DSIColumnMetadata* io_result) override;

    // Operand order matters: the left is the dividend and the right the divisor, and an override
    // that treats them alike loses that.
    Support::AutoPtr<Support::SqlTypeMetadata> CoerceDivideType(const Support::SqlTypeMetadata& in_left,
                                                                const Support::SqlTypeMetadata& in_right,
                                                                uint32_t in_leftSize,
                                                                uint32_t in_rightSize) override;

    // Nothing is returned, so io_result is the only channel back to the caller, which owns it
    // before and after the call.
    void CoerceDivideColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                    const DSI::DSIColumnMetadata& in_right,
                                    DSI::DSIColumnMetadata& io_result) override;

    // Subtraction is not symmetric either: a date minus an interval is meaningful, the reverse is
    // not.
    Support::AutoPtr<Support::SqlTypeMetadata> CoerceMinusType(const Support::SqlTypeMetadata& in_left,
                                                               const Support::SqlTypeMetadata& in_right,
                                                               uint32_t in_leftSize,
                                                               uint32_t in_rightSize) override;

    void CoerceMinusColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                   const DSI::DSIColumnMetadata& in_right,
                                   DSI::DSIColumnMetadata& io_result) override;

    Support::AutoPtr<Support::SqlTypeMetadata> CoerceMultiplyType(const Support::SqlTypeMetadata& in_left,
                                                                  const Support::SqlTypeMetadata& in_right,
                                                                  uint32_t in_leftSize,
                                                                  uint32_t in_rightSize) override;

    void CoerceMultiplyColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                      const DSI::DSIColumnMetadata& in_right,
                                      DSI::DSIColumnMetadata& io_result) override;

    Support::AutoPtr<Support::SqlTypeMetadata> CoercePlusType(const Support::SqlTypeMetadata& in_left,
                                                              const Support::SqlTypeMetadata& in_right,
                                                              uint32_t in_leftSize,
                                                              uint32_t in_rightSize) override;

    void CoercePlusColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                  const DSI::DSIColumnMetadata& in_right,
                                  DSI::DSIColumnMetadata& io_result) override;

    // Settles one pair of types per call, so a wider set of inputs has to be folded pair by pair.
    Support::AutoPtr<Support::SqlTypeMetadata> CoerceUnionType(const Support::SqlTypeMetadata& in_left,
                                                               const Support::SqlTypeMetadata& in_right,
                                                               uint32_t in_leftSize,
                                                               uint32_t in_rightSize) override;

    void CoerceUnionColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                   const DSI::DSIColumnMetadata& in_right,
                                   DSI::DSIColumnMetadata& io_result) override;

    // Receives no indication of which operation is meant, so a rule placed here can depend only on
    // the two types and their sizes.
    Support::AutoPtr<Support::SqlTypeMetadata> CoerceOtherType(const Support::SqlTypeMetadata& in_left,
                                                               const Support::SqlTypeMetadata& in_right,
                                                               uint32_t in_leftSize,
                                                               uint32_t in_rightSize) override;

    // As with the type step above, the operation is not named; whatever io_result holds on entry
    // is the only further context.
    void CoerceOtherColumnMetadata(const DSI::DSIColumnMetadata& in_left,
                                   const DSI::DSIColumnMetadata& in_right,
                                   DSI::DSIColumnMetadata& io_result) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
