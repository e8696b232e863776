// The types of the engine's built-in scalar function calls: the result type, its column
// description and the type expected of each argument, and the check of a call's arguments. One
// maker and one validator per function, reached by the function's number; the families of
// functions live in their own source files.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AESCALARFNMETADATAFACTORY_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AESCALARFNMETADATAFACTORY_H

#include "SQLEngine/DSIExt/SEFnArgType.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
class ZOVExactNumericType;
class ZOVTimestamp;
}
namespace DSI
{
class DSIColumnMetadata;
}

namespace SQLEngine
{

class AEValueExpr;
class AEValueList;
class DSIExtDataEngineContext;

class AEScalarFnMetadataFactory
{
public:
    // Fills the result type (replacing what it held), for character results a column description,
    // and one expected type per argument (appended to the vector), all owned by the caller. The
    // arguments may be null (a call without an argument list). A number past the last function
    // (the lookup's answer for an unknown name) throws SQL error "InvalidScalarFnName" with the
    // name as written.
    static void MakeNewMetadata(DSIExtDataEngineContext* in_context, const Support::varav_wstring& in_name,
                                SEScalarFnID in_id, AEValueList* in_arguments,
                                Support::AutoPtr<Support::SqlTypeMetadata>& out_result,
                                Support::AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                std::vector<Support::SqlTypeMetadata*>& out_expectedArguments);

    // Throws an SQL error when the arguments do not suit the function: "InvalidScalarFnArgCount"
    // with the function's name, "IncompatibleArgTypeForScalarFn" with the argument's type, its
    // position and the function's name, or a function's own check of a literal argument.
    static void ValidateMetadata(DSIExtDataEngineContext* in_context, const Support::varav_wstring& in_name,
                                 SEScalarFnID in_id, AEValueList* in_arguments);

    // The value checks of the numeric functions, at preparation on literal arguments and again
    // by the execution on every computed value. Comparisons are false for NaN, so NaN passes;
    // negative zero is zero. Each throws its SQL error: "DivisionByZero" for MOD,
    // "ScalarFnDomainError" with the function's name for the others.
    static void ValidateModArgs(double in_divisor);
    static void ValidateModArgs(const Support::ZOVExactNumericType& in_divisor);
    static void ValidateACosArgs(double in_value);
    static void ValidateASinArgs(double in_value);
    static void ValidateATan2Args(double in_first, double in_second);
    static void ValidateCotArgs(double in_value);
    static void ValidateLogArgs(double in_value);
    static void ValidateLog10Args(double in_value);
    static void ValidatePowerArgs(double in_base, int32_t in_exponent);
    static void ValidateSqrtArgs(double in_value);

private:
    // The outputs of a maker: the result type, the result's column description, the types
    // expected of the arguments (owned by the caller once appended).
    typedef Support::AutoPtr<Support::SqlTypeMetadata> TypeHolder;
    typedef Support::AutoPtr<DSI::DSIColumnMetadata> ColumnHolder;
    typedef std::vector<Support::SqlTypeMetadata*> ExpectedTypes;

    // Every maker and every validator takes the same inputs, so that both dispatchers are one
    // table of pointers indexed by the function's number; each reads only what it needs. The
    // name is the name as written (LCASE and UCASE serve LOWER and UPPER and name what the user
    // wrote).
    typedef void (*MetadataMaker)(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                  Support::AutoPtr<Support::SqlTypeMetadata>& out_result,
                                  Support::AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                  std::vector<Support::SqlTypeMetadata*>& out_expectedArguments,
                                  const Support::varav_wstring& in_name);
    typedef void (*MetadataValidator)(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                      const Support::varav_wstring& in_name);

    struct FnOperations
    {
        MetadataMaker m_maker;
        MetadataValidator m_validator;
    };

    // By SEScalarFnID.
    static const FnOperations FN_OPERATIONS[];

    // ---- Shared routines (AEScalarFnMetadataFactory.cpp), for every family. ----

    // Throws "IncompatibleArgTypeForScalarFn" (type name, position from 1, the id's display
    // name) when no target type of the kind is a legal conversion of the SQL type; a kind out of
    // range is an internal error.
    static void ValidateArgumentType(SEScalarFnID in_id, int16_t in_sqlType, SEFnArgType in_kind,
                                     uint16_t in_position);

    // The type that describes the expression for type checks: a negation's operand's. Throws
    // SEInvalidOperationException when the expression has no type yet.
    static const Support::SqlTypeMetadata* GetOperandMetadata(AEValueExpr* in_expression);

    // Whether the expression is a literal or a negated literal (a parameter is not).
    static bool HasDirectLiteralChild(AEValueExpr* in_expression);

    // A new SQL_TYPE_TIMESTAMP with the type factory's defaults.
    static Support::AutoPtr<Support::SqlTypeMetadata> CreateTimestampMetadata();

    // A character type of the kind the source type suggests: narrow for a narrow source, wide
    // otherwise; LONG above 4097 characters, VARYING above 256, else fixed. A source that is no
    // character type gives length 256.
    static Support::AutoPtr<Support::SqlTypeMetadata> CreateStringMetadata(int16_t in_sourceType,
                                                                           uint32_t in_length);

    // The literal's text as a timestamp; "ScalarFnLiteralConvError" with the text when it is none.
    static Support::ZOVTimestamp GetTimestampLiteralValue(AEValueExpr* in_literal);

    // A literal or negated literal argument's value: "ScalarFnIntegerLiteralConvError" or
    // "ScalarFnLiteralConvError" with the literal's own text (without a negation's minus sign)
    // when the text is no such number. The text is converted before it is negated.
    static int32_t GetIntegerLiteralValue(AEValueExpr* in_literal);
    static double GetDoubleLiteralValue(AEValueExpr* in_literal);

    // The count and kind rules, kept as data by number: the argument count a call takes, the
    // kind of each argument (SE_FN_ARG_ANY where the family checks by other means) and the name
    // text an argument-count error gives.
    static uint32_t GetRuleArgumentCount(SEScalarFnID in_id);
    static SEFnArgType GetRuleArgumentKind(SEScalarFnID in_id, uint32_t in_position);
    static const Support::varav_wstring& GetNameText(SEScalarFnID in_id);

    // The number of arguments of a list, 0 for a null list.
    static uint32_t GetArgumentCount(AEValueList* in_arguments);

    // Throws "InvalidScalarFnArgCount" with the given name unless the list has the rule's count
    // (a function of no arguments accepts a null list).
    static void ValidateArgumentCount(SEScalarFnID in_id, AEValueList* in_arguments,
                                      const Support::varav_wstring& in_errorName);

    // ValidateArgumentCount naming the function's name text.
    static void ValidateRuleArgumentCount(SEScalarFnID in_id, AEValueList* in_arguments);

    // ValidateArgumentType of every argument with the rule's kinds, reporting the given number.
    static void ValidateArgumentKinds(SEScalarFnID in_id, SEScalarFnID in_reportedId,
                                      AEValueList* in_arguments);

    // The usual first two steps of a validator: the count (naming the name text) and the kinds.
    static void ValidateCountAndKinds(SEScalarFnID in_id, AEValueList* in_arguments);

    // A literal or negated literal argument read as a 32-bit integer (its conversion error when it
    // is none); anything else passes.
    static void ValidateIntegerLiteral(AEValueExpr* in_argument);

    // A new type of the SQL type with the type factory's defaults.
    static Support::AutoPtr<Support::SqlTypeMetadata> CreateTypeMetadata(int16_t in_sqlType);

    // The column description of a value derived from no column (a connection's value, a dynamic
    // parameter, generated blanks): of the strongest coercibility, the given length.
    static Support::AutoPtr<DSI::DSIColumnMetadata> CreateUnderivedColumnMetadata(uint32_t in_columnLength);

    // Hands the type to the expected-argument vector, which owns it from then on.
    static void AppendExpectedType(std::vector<Support::SqlTypeMetadata*>& io_expectedArguments,
                                   Support::AutoPtr<Support::SqlTypeMetadata> in_type);

    // Whether the expression is a dynamic parameter.
    static bool IsParameterArgument(AEValueExpr* in_expression);

    // The length, precision or scale written with CAST's or CONVERT's target type
    // (CAST(x AS CHAR(3))): the function builder passes it as a third argument, an unsigned
    // integer literal, after the type-name literal. Null when none was written.
    static AEValueExpr* GetWrittenTypeLengthArgument(AEValueList* in_arguments);

    // The written length's value, true when one was written. Lengths beyond 32 bits are refused
    // by the caller's checks; the value is read in 64 bits.
    static bool GetWrittenTypeLength(AEValueList* in_arguments, uint64_t& out_length);

    // ---- CAST and CONVERT's own routines (AEScalarFnMetadataFactoryConversion.cpp). ----

    // The SQL type named, 0 for an unknown name (case ignored).
    static int16_t ValidateConvertDataType(const Support::varav_wstring& in_typeName);
    static int16_t ValidateCastDataType(const Support::varav_wstring& in_typeName);

    // The checked arguments' target type, CAST's or CONVERT's.
    static int16_t GetConversionTarget(bool in_isCast, DSIExtDataEngineContext* in_context,
                                       AEValueList* in_arguments);

    // The check of a CAST or CONVERT call: its own "...ConversionNotSupported" error when the
    // value's type does not convert to the target type.
    static void ValidateConversion(bool in_isCast, DSIExtDataEngineContext* in_context,
                                   AEValueList* in_arguments);

    // Fills a conversion's outputs for the target type.
    static void MakeConversionMetadata(int16_t in_targetType, AEValueList* in_arguments,
                                       Support::AutoPtr<Support::SqlTypeMetadata>& out_result,
                                       Support::AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                       std::vector<Support::SqlTypeMetadata*>& out_expectedArguments);

    // ---- The date and time functions' own routines (AEScalarFnMetadataFactoryDateTime.cpp). ----

    // CURRENT_TIME and CURRENT_TIMESTAMP with a precision: a type of the SQL type with the
    // literal's precision, else (a parameter, a column) all nine digits; the precision expected
    // as INTEGER.
    static void MakeFractionPrecisionMetadata(SEScalarFnID in_id, int16_t in_sqlType,
                                              AEValueList* in_arguments, TypeHolder& out_result,
                                              ExpectedTypes& out_expectedArguments);

    // Their check: the count and the kind, then a literal precision from 0 to 9.
    static void ValidateFractionPrecision(SEScalarFnID in_id, AEValueList* in_arguments);

    // ---- The character-string functions' own routines (AEScalarFnMetadataFactoryString.cpp). ----

    // The makers of the functions whose result has the string argument's type and length (LCASE,
    // LEFT, LTRIM, RIGHT, RTRIM, SUBSTRING, UCASE): after the count (naming in_errorName), the
    // result, the first argument expected with its own type and length, a copy of its column
    // description sized to the result, then in_integerArguments arguments expected as INTEGER.
    // With in_isParameterColumnOwn a dynamic parameter gets a column description of its own
    // instead, derived from no column.
    static void MakeSameStringMetadata(SEScalarFnID in_id, const Support::varav_wstring& in_errorName,
                                       AEValueList* in_arguments, uint32_t in_integerArguments,
                                       bool in_isParameterColumnOwn, TypeHolder& out_result,
                                       ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments);

    // ASCII and LENGTH: an INTEGER, the string argument expected with its own type and length.
    static void MakeIntegerOfStringMetadata(SEScalarFnID in_id, AEValueList* in_arguments,
                                            TypeHolder& out_result, ExpectedTypes& out_expectedArguments);

    // LOCATE: an INTEGER; the search and the string expected as text of the class they share,
    // then with in_hasStart the start as INTEGER.
    static void MakeLocateMetadata(SEScalarFnID in_id, DSIExtDataEngineContext* in_context,
                                   AEValueList* in_arguments, bool in_hasStart, TypeHolder& out_result,
                                   ExpectedTypes& out_expectedArguments);

    // CONCAT and INSERT: the first argument joined with the one at in_secondIndex, as long as
    // both; the arguments between them are expected as INTEGER.
    static void MakeJoinedStringMetadata(SEScalarFnID in_id, DSIExtDataEngineContext* in_context,
                                         AEValueList* in_arguments, uint32_t in_secondIndex,
                                         TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                         ExpectedTypes& out_expectedArguments);

    // ---- The numeric functions' own routines (AEScalarFnMetadataFactoryNumeric.cpp). ----

    // A value check of a numeric argument, null for none.
    typedef void (*DoubleValueCheck)(double in_value);

    // The makers of the functions that keep their operand's type (ABS, CEILING, FLOOR, ROUND,
    // SIGN, TRUNCATE): after the count, the result and the first argument's expected type are a
    // copy of the operand's numeric type, or DOUBLE; a dynamic parameter is expected as DOUBLE and
    // gives a DOUBLE result unless in_isTypedByParameter (SIGN: the type the parameter infers).
    // ROUND and TRUNCATE's number of digits is expected as INTEGER.
    static void MakeOperandTypedMetadata(SEScalarFnID in_id, AEValueList* in_arguments,
                                         bool in_isTypedByParameter, bool in_hasDigits,
                                         TypeHolder& out_result, ExpectedTypes& out_expectedArguments);

    // A literal argument read as a double and handed to the check, if any; anything else passes.
    static void ValidateDoubleLiteral(AEValueExpr* in_argument, DoubleValueCheck in_check);

    // The count and the kinds, then the first argument as ValidateDoubleLiteral reads it.
    static void ValidateDoubleArgument(SEScalarFnID in_id, AEValueList* in_arguments,
                                       DoubleValueCheck in_check);

    // ---- The makers and validators, by family. ----

    // Character-string functions: AEScalarFnMetadataFactoryString.cpp.
    static void MakeNewMetadataAscii(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataChar(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void MakeNewMetadataConcat(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                      TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                      ExpectedTypes& out_expectedArguments,
                                      const Support::varav_wstring& in_name);
    static void MakeNewMetadataInsert(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                      TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                      ExpectedTypes& out_expectedArguments,
                                      const Support::varav_wstring& in_name);
    static void MakeNewMetadataLCase(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataLeft(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void MakeNewMetadataLength(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                      TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                      ExpectedTypes& out_expectedArguments,
                                      const Support::varav_wstring& in_name);
    static void MakeNewMetadataLocate2(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataLocate3(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataLTrim(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataRepeat(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                      TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                      ExpectedTypes& out_expectedArguments,
                                      const Support::varav_wstring& in_name);
    static void MakeNewMetadataReplace(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataRight(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataRTrim(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataSoundEx(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataSpace(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataSubstring3(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                          TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                          ExpectedTypes& out_expectedArguments,
                                          const Support::varav_wstring& in_name);
    static void MakeNewMetadataSubstring2(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                          TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                          ExpectedTypes& out_expectedArguments,
                                          const Support::varav_wstring& in_name);
    static void MakeNewMetadataUCase(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void ValidateAscii(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateChar(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
    static void ValidateConcat(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                               const Support::varav_wstring& in_name);
    static void ValidateInsert(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                               const Support::varav_wstring& in_name);
    static void ValidateLCase(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateLeft(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
    static void ValidateLength(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                               const Support::varav_wstring& in_name);
    static void ValidateLocate2(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateLocate3(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateLTrim(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateRepeat(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                               const Support::varav_wstring& in_name);
    static void ValidateReplace(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateRight(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateRTrim(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateSoundEx(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateSpace(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateSubstring3(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   const Support::varav_wstring& in_name);
    static void ValidateSubstring2(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   const Support::varav_wstring& in_name);
    static void ValidateUCase(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);

    // Date and time functions: AEScalarFnMetadataFactoryDateTime.cpp.
    static void MakeNewMetadataCurDate(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataCurTime(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataCurrentDate(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                           TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                           ExpectedTypes& out_expectedArguments,
                                           const Support::varav_wstring& in_name);
    static void MakeNewMetadataCurrentTime(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                           TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                           ExpectedTypes& out_expectedArguments,
                                           const Support::varav_wstring& in_name);
    static void MakeNewMetadataCurrentTime1(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                            TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                            ExpectedTypes& out_expectedArguments,
                                            const Support::varav_wstring& in_name);
    static void MakeNewMetadataCurrentTimestamp(DSIExtDataEngineContext* in_context,
                                                AEValueList* in_arguments, TypeHolder& out_result,
                                                ColumnHolder& out_columnMetadata,
                                                ExpectedTypes& out_expectedArguments,
                                                const Support::varav_wstring& in_name);
    static void MakeNewMetadataCurrentTimestamp1(DSIExtDataEngineContext* in_context,
                                                 AEValueList* in_arguments, TypeHolder& out_result,
                                                 ColumnHolder& out_columnMetadata,
                                                 ExpectedTypes& out_expectedArguments,
                                                 const Support::varav_wstring& in_name);
    static void MakeNewMetadataDayName(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataDayOfMonth(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                          TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                          ExpectedTypes& out_expectedArguments,
                                          const Support::varav_wstring& in_name);
    static void MakeNewMetadataDayOfWeek(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                         TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                         ExpectedTypes& out_expectedArguments,
                                         const Support::varav_wstring& in_name);
    static void MakeNewMetadataDayOfYear(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                         TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                         ExpectedTypes& out_expectedArguments,
                                         const Support::varav_wstring& in_name);
    static void MakeNewMetadataExtract(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataHour(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void MakeNewMetadataMinute(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                      TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                      ExpectedTypes& out_expectedArguments,
                                      const Support::varav_wstring& in_name);
    static void MakeNewMetadataMonth(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataMonthName(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                         TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                         ExpectedTypes& out_expectedArguments,
                                         const Support::varav_wstring& in_name);
    static void MakeNewMetadataNow(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                   ExpectedTypes& out_expectedArguments,
                                   const Support::varav_wstring& in_name);
    static void MakeNewMetadataQuarter(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataSecond(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                      TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                      ExpectedTypes& out_expectedArguments,
                                      const Support::varav_wstring& in_name);
    static void MakeNewMetadataTimestampAdd(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                            TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                            ExpectedTypes& out_expectedArguments,
                                            const Support::varav_wstring& in_name);
    static void MakeNewMetadataTimestampDiff(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                             TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                             ExpectedTypes& out_expectedArguments,
                                             const Support::varav_wstring& in_name);
    static void MakeNewMetadataWeek(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void MakeNewMetadataWeekIso(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataYear(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void ValidateCurDate(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateCurTime(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateCurrentDate(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    const Support::varav_wstring& in_name);
    static void ValidateCurrentTime(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    const Support::varav_wstring& in_name);
    static void ValidateCurrentTime1(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     const Support::varav_wstring& in_name);
    static void ValidateCurrentTimestamp(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                         const Support::varav_wstring& in_name);
    static void ValidateCurrentTimestamp1(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                          const Support::varav_wstring& in_name);
    static void ValidateDayName(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateDayOfMonth(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   const Support::varav_wstring& in_name);
    static void ValidateDayOfWeek(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                  const Support::varav_wstring& in_name);
    static void ValidateDayOfYear(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                  const Support::varav_wstring& in_name);
    static void ValidateExtract(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateHour(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
    static void ValidateMinute(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                               const Support::varav_wstring& in_name);
    static void ValidateMonth(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateMonthName(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                  const Support::varav_wstring& in_name);
    static void ValidateNow(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                            const Support::varav_wstring& in_name);
    static void ValidateQuarter(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateSecond(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                               const Support::varav_wstring& in_name);
    static void ValidateTimestampAdd(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     const Support::varav_wstring& in_name);
    static void ValidateTimestampDiff(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                      const Support::varav_wstring& in_name);
    static void ValidateWeek(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
    static void ValidateWeekIso(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateYear(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);

    // Numeric functions: AEScalarFnMetadataFactoryNumeric.cpp.
    static void MakeNewMetadataAbs(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                   ExpectedTypes& out_expectedArguments,
                                   const Support::varav_wstring& in_name);
    static void MakeNewMetadataACos(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void MakeNewMetadataASin(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void MakeNewMetadataATan(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void MakeNewMetadataATan2(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataCeiling(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataCos(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                   ExpectedTypes& out_expectedArguments,
                                   const Support::varav_wstring& in_name);
    static void MakeNewMetadataCot(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                   ExpectedTypes& out_expectedArguments,
                                   const Support::varav_wstring& in_name);
    static void MakeNewMetadataDegrees(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataExp(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                   ExpectedTypes& out_expectedArguments,
                                   const Support::varav_wstring& in_name);
    static void MakeNewMetadataFloor(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataLog(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                   ExpectedTypes& out_expectedArguments,
                                   const Support::varav_wstring& in_name);
    static void MakeNewMetadataLog10(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataMod(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                   ExpectedTypes& out_expectedArguments,
                                   const Support::varav_wstring& in_name);
    static void MakeNewMetadataPi(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                  TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                  ExpectedTypes& out_expectedArguments,
                                  const Support::varav_wstring& in_name);
    static void MakeNewMetadataPower(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataRadians(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataRand0(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataRand1(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataRound(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                     TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                     ExpectedTypes& out_expectedArguments,
                                     const Support::varav_wstring& in_name);
    static void MakeNewMetadataSign(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void MakeNewMetadataSin(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                   ExpectedTypes& out_expectedArguments,
                                   const Support::varav_wstring& in_name);
    static void MakeNewMetadataSqrt(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void MakeNewMetadataTan(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                   TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                   ExpectedTypes& out_expectedArguments,
                                   const Support::varav_wstring& in_name);
    static void MakeNewMetadataTruncate(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                        TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                        ExpectedTypes& out_expectedArguments,
                                        const Support::varav_wstring& in_name);
    static void ValidateAbs(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                            const Support::varav_wstring& in_name);
    static void ValidateACos(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
    static void ValidateASin(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
    static void ValidateATan(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
    static void ValidateATan2(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateCeiling(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateCos(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                            const Support::varav_wstring& in_name);
    static void ValidateCot(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                            const Support::varav_wstring& in_name);
    static void ValidateDegrees(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateExp(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                            const Support::varav_wstring& in_name);
    static void ValidateFloor(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateLog(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                            const Support::varav_wstring& in_name);
    static void ValidateLog10(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateMod(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                            const Support::varav_wstring& in_name);
    static void ValidatePi(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                           const Support::varav_wstring& in_name);
    static void ValidatePower(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateRadians(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateRand0(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateRand1(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateRound(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                              const Support::varav_wstring& in_name);
    static void ValidateSign(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
    static void ValidateSin(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                            const Support::varav_wstring& in_name);
    static void ValidateSqrt(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
    static void ValidateTan(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                            const Support::varav_wstring& in_name);
    static void ValidateTruncate(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                 const Support::varav_wstring& in_name);

    // IFNULL, USER, DATABASE and NULL: AEScalarFnMetadataFactorySystem.cpp.
    static void MakeNewMetadataDatabase(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                        TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                        ExpectedTypes& out_expectedArguments,
                                        const Support::varav_wstring& in_name);
    static void MakeNewMetadataIfNull(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                      TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                      ExpectedTypes& out_expectedArguments,
                                      const Support::varav_wstring& in_name);
    static void MakeNewMetadataNull(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void MakeNewMetadataUser(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void ValidateDatabase(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                 const Support::varav_wstring& in_name);
    static void ValidateIfNull(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                               const Support::varav_wstring& in_name);
    static void ValidateNull(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
    static void ValidateUser(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);

    // CAST and CONVERT: AEScalarFnMetadataFactoryConversion.cpp.
    static void MakeNewMetadataConvert(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                       TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                       ExpectedTypes& out_expectedArguments,
                                       const Support::varav_wstring& in_name);
    static void MakeNewMetadataCast(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                    TypeHolder& out_result, ColumnHolder& out_columnMetadata,
                                    ExpectedTypes& out_expectedArguments,
                                    const Support::varav_wstring& in_name);
    static void ValidateConvert(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                                const Support::varav_wstring& in_name);
    static void ValidateCast(DSIExtDataEngineContext* in_context, AEValueList* in_arguments,
                             const Support::varav_wstring& in_name);
};

} // namespace SQLEngine
} // namespace Varav

#endif
