// Converts the value of its operand (child 0) into the type of each reader's request: CAST,
// CONVERT and the conversions placed around operands whose type differs from the one needed.
// Warnings of a conversion go to the listener on every read; errors are thrown. A literal
// operand (or a negated literal) is converted once and the outcome replayed, warning or error
// included, on every later read.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONVERT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONVERT_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueWindow.h"
#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class ConversionResult;
class ISqlToSqlConverter;
class IWarningListener;
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class ETConvert : public ETUnaryValueExpr
{
public:
    // Takes the operand over, whose values are of the source type; conversion warnings go to
    // the listener, which must outlive the node.
    ETConvert(Support::AutoPtr<ETValueExpr> in_operand, const Support::SqlTypeMetadata& in_sourceType,
              Support::IWarningListener& in_listener);

    // The same with a shared operand, as the conversion factory makes it: the metadata is the
    // operand's (the source), copied; a null type, operand or listener is refused
    // (InvalidArgument).
    ETConvert(Support::SqlTypeMetadata* in_sourceType, Support::SharedPtr<ETValueExpr> in_operand,
              Support::IWarningListener* in_listener);

    ~ETConvert() override;

    ETNodeType GetNodeType() const override { return ET_NT_CONVERT; }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    Support::varav_wstring GetLogString() const override;

    // Converts the operand's value into the request's value, whose type is the target, and
    // gives the piece of it at the request's offset (at most its maximum size). A constant
    // operand is read whole once per target type and the pieces served from the converted
    // value; an operand whose bytes are copied as they are (text of one encoding, binary) is
    // read piece by piece; any other is read and converted whole on the first piece (offset 0)
    // and the later pieces served from that value. True when more of the value remains.
    bool RetrieveData(ETDataRequest& io_request) override;

    // The most converters the node keeps: a reader that asks for ever new target types (a
    // length per row) reuses the slots in turn instead of growing the node without end.
    static const size_t MAX_CONVERTERS = 8;

    // The converters kept now, at most MAX_CONVERTERS.
    size_t GetConverterCount() const { return m_targetTypes.size(); }

    // For an explicit conversion (CAST, CONVERT): a character value longer than the declared
    // length of the reader's type is cut to it, with the string right truncation warning; the
    // text of a value of another kind (number, datetime) that does not fit is refused with the
    // string right truncation error (22001), as a cut would change the value. Off
    // by default: the engine's own conversions (to a common type, to a concatenation's left
    // width) keep the whole value, as the type they convert to may be narrower than the data.
    void SetTakesDeclaredLength(bool in_takes) { m_takesDeclaredLength = in_takes; }

    // Takes the declared length as SetTakesDeclaredLength does, from the type the conversion
    // declares (CAST's target) rather than from the reader's, which may be wider (an operand
    // read in its concatenation's type). With in_pads, a CAST that writes the length: a value of
    // a fixed-length type (CHAR(n), WCHAR(n)) with fewer characters is padded with blanks to n,
    // and a value read as binary holds at most the n bytes of BINARY(n) or VARBINARY(n) (cut
    // with the string right truncation warning, as text is), those of BINARY(n) filled to n with
    // zero bytes. A binary length the engine chose (CAST(x AS VARBINARY), CONVERT) cuts nothing:
    // it does not follow the value.
    void SetDeclaredType(const Support::SqlTypeMetadata& in_type, bool in_pads);

private:
    // A target type the node has converted into: its converter, and for a constant operand
    // the cached outcome of converting the literal into it.
    // What tells two target types apart: the code, the kind of value, and what bounds the
    // converted value (length, precision, scale, encoding).
    struct TargetType
    {
        int16_t m_sqlType;
        bool m_isUnsigned;
        Support::ZOVType m_zovType;
        uint32_t m_length;
        int16_t m_precision;
        int16_t m_scale;
        int32_t m_encoding;

        explicit TargetType(const Support::SqlTypeMetadata& in_type);
        bool operator==(const TargetType& in_other) const;
    };

    void Initialize(Support::SqlTypeMetadata* in_sourceType);

    // The position of the value's type in m_targetTypes, with its converter made on the first
    // read that asks for that type and kept until MAX_CONVERTERS others have taken the slots.
    size_t FindConverter(Support::SqlData& io_source, Support::SqlData& io_target);

    // Replays the cached outcome into the request: its warning (once per value, on the first
    // piece) and the piece asked for.
    bool Replay(ETDataRequest& io_request);

    // The piece of the cached value that the request asks for.
    bool ServeCache(ETDataRequest& io_request);

    // Fills the constant cache from a fresh conversion into the value.
    void FillCache(Support::SqlData& in_target, Support::AutoPtr<Support::ConversionResult> in_result,
                   bool in_hasMore);

    // The operand's value, in the source type.
    ETDataRequest m_operandRequest;
    Support::IWarningListener* m_listener;

    // Every target type asked for so far, in the order of the first request for it, and the
    // converter into each.
    std::vector<TargetType> m_targetTypes;
    Support::AutoVector<Support::ISqlToSqlConverter> m_converters;
    // The slot the next new target type takes once every slot is in use.
    size_t m_nextSlot;

    // The constant cache, for the target type at m_cachedTarget in m_targetTypes.
    uint32_t m_cachedLength;
    Support::AutoArrayPtr<uint8_t> m_cachedBytes;
    Support::AutoPtr<Support::ConversionResult> m_cachedResult;
    Support::IWarningListener* m_cachedListener;
    bool m_isCachedNull;
    bool m_isCacheFilled;
    bool m_cachedHasMore;
    size_t m_cachedTarget;

    // The operand is a literal or the negation of one: its value never changes.
    bool m_isConstant;

    // See SetTakesDeclaredLength.
    bool m_takesDeclaredLength;

    // The length SetDeclaredType gave, 0 for the reader's type's; and the SQL type whose values
    // are padded to it, 0 for none.
    uint32_t m_declaredLength;
    int16_t m_paddedSqlType;

    // The bytes a binary value holds at most, from a CAST that writes its length; 0 for any.
    uint32_t m_binaryLength;

    // The value converted whole on the last first piece, for the later pieces.
    ETValueWindow m_window;
};

} // namespace SQLEngine
} // namespace Varav

#endif
