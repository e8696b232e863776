// A literal value of an SQL statement: its kind as the parser read it, its text, and the type
// derived from both. It is coercible: it takes the collation of what it is compared with.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AELITERAL_H
#define VARAV_SQLENGINE_AETREE_VALUE_AELITERAL_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/Parser/PSLiteralType.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AELiteral final : public AETerminalExprT<AEValueExpr>
{
public:
    // Types the literal from its kind and text. A character string becomes wide with
    // in_isWide; in_isUnsigned is true for a number written without a sign, which widens the
    // integer ranges and makes integer types unsigned. One single quote is removed from each
    // end when both ends carry one. An empty text, a binary literal or a kind that is not a
    // literal's throws SEInvalidArgumentException; a number that cannot be held throws the
    // SQL error MaxPrecisionExceeded; dates, times, timestamps, GUIDs and integers that do not
    // parse throw their value types' errors.
    AELiteral(PSLiteralType in_literalType, const Support::varav_wstring& in_value, bool in_isWide,
              bool in_isUnsigned);

    // A literal whose type the caller already knows; the text is kept as given. A null type
    // throws SEInvalidArgumentException.
    AELiteral(PSLiteralType in_literalType, const Support::varav_wstring& in_value,
              Support::AutoPtr<Support::SqlTypeMetadata> in_metadata);

    AELiteral(const AELiteral& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AELiteral(*this); }
    AENodeType GetNodeType() const override { return AE_NT_LITERAL; }

    // "AELiteral: ", the text, "; " and the kind's name.
    Support::varav_wstring GetLogString() const override;

    // The same kind and the same text: exactly for most kinds, ignoring case for approximate
    // numbers and GUIDs, never for binary and type-keyword literals. Types are not compared.
    bool IsEqual(const AENode* in_other) const override;

    AELiteral* GetAsLiteral() override { return this; }
    const AELiteral* GetAsLiteral() const override { return this; }

    PSLiteralType GetLiteralType() const { return m_literalType; }

    // The text, quotes already removed.
    const Support::varav_wstring& GetLiteralValue() const { return m_value; }

    // The current SQL type code, the same as the metadata's.
    int16_t GetSqlType() const { return m_sqlType; }

    // Whether the literal was written without a sign.
    bool IsUnsigned() const { return m_isUnsigned; }

    // Gives the literal another SQL type, recomputing its metadata from its text, so that it
    // fits the value it meets. Nothing happens when the type is the current one. A binary type
    // throws SEInvalidArgumentException; an exact numeric type over a text that is not a number
    // throws the value type's error.
    void UpdateSqlType(int16_t in_sqlType);

    // Gives the literal the type it was built with again, undoing what UpdateSqlType changed.
    void RestoreWrittenType() { UpdateSqlType(m_writtenSqlType); }

private:
    AELiteral& operator=(const AELiteral&) = delete;

    // Applies the type with the scale and precision derived from the text.
    void UpdateSqlType(int16_t in_sqlType, int16_t in_scale, int16_t in_precision);

    // The SQL type of the kind and text, with the precision and scale they give (0 otherwise).
    int16_t GetSqlTypeForLiteral(PSLiteralType in_literalType, const Support::varav_wstring& in_value,
                                 int16_t& out_precision, int16_t& out_scale, bool in_isWide) const;

    PSLiteralType m_literalType;
    Support::varav_wstring m_value;
    int16_t m_sqlType;
    // The SQL type the literal was built with.
    int16_t m_writtenSqlType;
    bool m_isUnsigned;
};

} // namespace SQLEngine
} // namespace Varav

#endif
