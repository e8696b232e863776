// A dynamic parameter (?) of an algebra tree, or the placeholder of a procedure argument left to
// its default. It carries its number, direction and DEFAULT state, infers its SQL type from its
// place in the tree the first time its type is asked for, and at each execution borrows the
// application's input value and output buffer.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEPARAMETER_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEPARAMETER_H

#include "DSI/Client/IParameterSource.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class IWarningListener;
class SqlData;
}

namespace SQLEngine
{

class AEInsert;
class AEProcedure;
class AEScalarFn;
class AEValueList;
class DSIExtDataEngineContext;

// The index of a placeholder that stands for a default argument without a marker of its own.
const uint16_t AE_STATIC_DEFAULT_PARAMETER_INDEX = 0xFFFF;

class AEParameter : public AETerminalExprT<AEValueExpr>
{
public:
    // Index 0, and the static-default index without in_useDefaultValue, throw
    // SEInvalidArgumentException. The literal limits come from the context's connection and the
    // widening from the data engine's DSIEXT_DE_WIDEN_PARAMETER_LENGTH; without a context the
    // limits are 0 and widening is on.
    AEParameter(uint16_t in_index, bool in_useDefaultValue, DSIExtDataEngineContext* in_context);

    // Copies every field, the borrowed buffers included.
    AEParameter(const AEParameter& in_other);

    ~AEParameter() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEParameter(*this); }
    AENodeType GetNodeType() const override { return AE_NT_PARAMETER; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEParameter"); }

    // Another parameter with the same index and direction.
    bool IsEqual(const AENode* in_other) const override;

    AEParameter* GetAsParameter() override { return this; }
    const AEParameter* GetAsParameter() const override { return this; }

    uint16_t GetIndex() const { return m_index; }

    // 0 throws SEInvalidArgumentException.
    void SetIndex(uint16_t in_index);

    bool IsStaticDefault() const { return AE_STATIC_DEFAULT_PARAMETER_INDEX == m_index; }

    DSI::ParameterType GetParameterType() const { return m_parameterType; }
    int32_t GetNullable() const { return m_nullable; }
    bool HasDefaultValue() const { return m_hasDefaultValue; }
    uint32_t GetMaxCharLiteralLength() const { return m_maxCharLiteralLength; }
    uint32_t GetMaxBinaryLiteralLength() const { return m_maxBinaryLiteralLength; }
    bool IsWidenedToLiteralLimits() const { return m_widenToLiteralLimits; }

    // The application's value (borrowed) and its length in bytes. While the value varies
    // during execution (filters being handed to the data engine) reading it, or the DEFAULT
    // flag, throws "CannotQueryParameterValueDuringPassdown".
    void* GetInputData(uint32_t& out_length) const;
    void SetInputData(void* in_data, uint32_t in_length);
    virtual bool UseDefaultValue() const;
    void SetUseDefaultValue(bool in_useDefaultValue) { m_useDefaultValue = in_useDefaultValue; }

    // Whether the value (or the DEFAULT flag) was read since the last ClearValueRead: a plan
    // made while it was read may hold the value itself, so it serves that value only.
    bool IsValueRead() const { return m_isValueRead; }
    void ClearValueRead() { m_isValueRead = false; }

    Support::SqlData* GetOutputData() const { return m_outputData; }
    void SetOutputData(Support::SqlData* in_data) { m_outputData = in_data; }

    bool ValueVariesDuringExecution() const { return m_valueVariesDuringExecution; }
    void SetValueVariesDuringExecution(bool in_varies) { m_valueVariesDuringExecution = in_varies; }

    // The type, inferred from the parameter's place in the tree at the first request. Null only
    // while that inference is under way (a place whose type depends on the parameter itself),
    // which the inference reads as "no type". A failed inference leaves no type behind.
    Support::SqlTypeMetadata* GetMetadata() override;

    // Takes the type over (a null one throws SEInvalidArgumentException) and makes its length
    // the column size.
    void SetMetadata(Support::SqlTypeMetadata* in_metadata);

    // Takes the type the application bound the parameter with, as SetMetadata does; from then
    // on the type is that of a known value, not one inferred from the parameter's place.
    void SetBoundMetadata(Support::SqlTypeMetadata* in_metadata);

    // Whether the type is the one the parameter was bound with.
    bool IsTypedByBinding() const { return m_isTypedByBinding; }

    // Whether the parameter has its type already, so that asking for it infers nothing.
    bool IsTyped() const { return m_isTyped; }

    // Types a parameter that has no type yet as text joined with in_other (an operand of || or an
    // argument of CONCAT beside it): the character type of in_other when it has one of its own (no
    // parameter gives it), else one-character wide text; and sizes it as one beside a text literal
    // once the statement is built (SizeBesideTextLiterals). A parameter with a type keeps it.
    void TakeJoinedTextType(AENode* in_other);

    // Whether the parameter is typed already (no type is inferred here) as text or binary data
    // that nothing bounds: the long type a parameter beside text literals takes
    // (SizeBesideTextLiterals) when no CAST, column or compared value bounds it.
    bool IsUnboundedText();

    // Whether the value leaves a sub-query as one of its result columns: a select item (or part
    // of one) of a scalar sub-query, a derived table or the sub-query of IN, ANY or ALL, whose
    // type the query around it takes while the statement is prepared.
    bool IsSubQueryResult();

    // Whether an input parameter bound with the type (of the value as bound) keeps the type its place
    // gave it, which SQLDescribeParam gave, and has each value converted to it: a value bound where
    // nothing bounds the text (a character type of the largest length) that converts to text and is no
    // binary value, so that what the statement describes above the parameter is the same at every
    // execution whatever is bound; a text bound where arithmetic or a negation wants a number; and a
    // value of a sub-query's result (IsSubQueryResult), or one a CASE, COALESCE, IFNULL or NULLIF
    // passes on or NULLIF compares (MayFollowItsPlace), of another kind than the place's that
    // converts to it (a number where text stands, text where a date does), whose values meet the
    // others' in one type; except for an argument of a scalar function bound with a type that does
    // not convert to the place's, so that the function refuses it as it does anywhere else. A NULL
    // (in_isNull) bound with a type that converts to the place's keeps the place's type: the type a
    // client binds a NULL with (one character or digit wide) says nothing of the values the place
    // takes. Any other value keeps the type it was bound with, in a sub-query's result as at the top
    // level: the statement's types above it follow (a bound DECIMAL is computed exactly, a bound text
    // keeps its length).
    bool ConvertsBinding(const Support::SqlTypeMetadata& in_bound, bool in_isNull);

    // Takes the binding of an input parameter: its type (in_bound, of the value as bound) becomes
    // the parameter's, as SetBoundMetadata does, unless in_isConverted (ConvertsBinding, which
    // holds for every copy of the parameter that reads one value): then the type stays the
    // place's, and SetConvertedInputData converts each value to it. in_isNull: the value the
    // binding was taken with is NULL (IsBoundNull).
    void TakeBinding(Support::AutoPtr<Support::SqlTypeMetadata> in_bound, bool in_isConverted,
                     bool in_isNull);

    // Whether the binding the parameter took last was taken with a NULL value: a value in the same
    // binding then takes the type anew, as a NULL after a value does.
    bool IsBoundNull() const { return m_isBoundNull; }

    // Whether the bound values are converted to the parameter's own type (TakeBinding).
    bool IsBoundValueConverted() const { return !m_boundValueType.IsNull(); }

    // The value converted last (SetConvertedInputData; null for NULL) and its length, without
    // counting as a read of the value (IsValueRead): what a tree built before reads in its place.
    const void* GetConvertedInputData(uint32_t& out_length) const
    {
        out_length = m_inputLength;
        return m_inputData;
    }

    // Converts the value as bound (in_data of in_length bytes, of in_sourceType or, when that is
    // null, of the bound type TakeBinding kept) to the parameter's own type into a value the
    // parameter holds, and takes that as its input data. A value that is no value of the type
    // (text that is no number) throws its conversion error (22018, 22003), a number whose
    // fraction the type cannot hold throws the right truncation error (22001), and a warning goes
    // to the listener.
    void SetConvertedInputData(const Support::SqlTypeMetadata* in_sourceType, const void* in_data,
                               uint32_t in_length, Support::IWarningListener& in_listener);

    // The length SQLDescribeParam gives: the type's, but 0 for a character or binary type of the
    // largest length, which nothing in the statement bounds, as drivers describe their unlimited
    // text: applications then bind values of any length (pyodbc sends them at execution).
    uint32_t GetDescribedLength();

    // Whether its place gave the parameter no type, so that it was given an INTEGER to stand
    // in for the type of the value it will be bound with.
    bool HasStandInType() const { return m_hasStandInType; }

    // Called once an INSERT (in_root, in_values its query or VALUES) or an UPDATE's SET clause
    // (in_root and in_values) is built, whose values were built and typed before it: the
    // parameters whose values land in a column take its type (TakeTargetColumnTypes), then those
    // whose places now give them a type take it (TypeStandInsByPlace), round after round, the
    // nodes under in_root above each round's parameters deriving their types again
    // (AETypeDerivation) before the next. The parameters retyped go into out_retyped.
    static void TakePlaceTypes(AENode* in_values, AENode* in_root, DSIExtDataEngineContext* in_context,
                               std::vector<AENode*>& out_retyped);

    // Called as a value (in_value) is set beside another (in_other) whose type it takes, before
    // either is part of the node that joins them: IFNULL's arguments, NULLIF's. When in_value is
    // a CASE, COALESCE, IFNULL or NULLIF whose values are parameters alone whose types stand in
    // (nothing within it gave them one), and in_other has a type of its own, those parameters take
    // in_other's type (IFNULL(CASE WHEN c THEN ? END, {d '2001-02-03'}) is a DATE), and the nodes
    // from them up to in_value (or in_root, a node above it) derive their types again.
    static void TypeStandInsBeside(AEValueExpr* in_value, AEValueExpr* in_other,
                                   DSIExtDataEngineContext* in_context, AENode* in_root = nullptr);

    // As TypeStandInsBeside, among the values a CASE or COALESCE gives (in_values, NULL and
    // absent ones among them; in_roots the node above each, or null, to derive up to): the
    // first with a type of its own gives it to the others.
    static void TypeStandInsAmong(const std::vector<AEValueExpr*>& in_values, const std::vector<AENode*>& in_roots,
                                  DSIExtDataEngineContext* in_context);

    // Called as a node is built that compares or combines a value (in_value) with another
    // (in_other, or the column in_column of a sub-query), before either is part of it: a place of
    // the kind in_place (a comparison, IN, a quantified comparison, LIKE, or +, -, * and /). When
    // in_value is a CASE, COALESCE, IFNULL or NULLIF whose values are parameters alone whose types
    // stand in, those parameters take the type a parameter standing in in_value's place takes
    // beside in_other (the family of a number literal it is compared with, the type arithmetic
    // gives beside a number literal, else in_other's), and the nodes from them up to in_value
    // derive their types again. A place whose other value gives no type (a parameter, a NULL,
    // another such value) changes nothing.
    static void TypeStandInsAtPlace(AEValueExpr* in_value, AENodeType in_place, AENode* in_other,
                                    uint32_t in_column, DSIExtDataEngineContext* in_context);

    // As TypeStandInsAtPlace for an operand of || (in_value) joined with in_other: the parameters
    // take the type of text joined with it, as a parameter there does (TakeJoinedTextType).
    static void TypeStandInsJoined(AEValueExpr* in_value, AENode* in_other,
                                   DSIExtDataEngineContext* in_context);

    // Called as a built-in scalar function (in_id, named in_name) is built over in_arguments,
    // before its type is made: an argument that is a CASE, COALESCE, IFNULL or NULLIF of
    // parameters alone whose types stand in gives them the type a parameter standing in its place
    // takes (the type the function's maker gives such a parameter, or expects of it), and the nodes
    // from them up to the argument derive their types again. IFNULL passes its arguments on
    // (TypeStandInsBeside), and CAST and CONVERT take a value as their first argument only.
    static void TypeStandInArguments(AEValueList* in_arguments, SEScalarFnID in_id,
                                     const Support::varav_wstring& in_name,
                                     DSIExtDataEngineContext* in_context);

    // Called once the statement is built, over its parameters. A parameter that took its type
    // from a character or binary literal beside it (compared with it, in IN, LIKE or BETWEEN, in
    // COALESCE, NULLIF (its first argument), a CASE result or IFNULL, or joined with it by || or
    // CONCAT), one that took it from another text value of its own (a column) in COALESCE,
    // NULLIF, a CASE result or IFNULL, and one joined with any value by || or CONCAT
    // (TakeJoinedTextType), takes a length that holds every value the statement takes, as the
    // literal's own length does not. Up through what its value may become (those, nested in one
    // another, and a scalar sub-query whose value it is): the length of a CAST of it to that kind
    // of type (of text to a binary
    // type, by CAST or CONVERT, two hexadecimal digits a byte);
    // else its target column's where the value lands in one (an INSERT's row or select item, an
    // UPDATE's SET, of the same kind of type); else, where the value is compared (=, <>, <, ...,
    // BETWEEN, IN either way, LIKE, ANY and ALL) with values that read data (a column, a
    // sub-query) and whose types are their own (no parameter gives them), the largest of theirs,
    // at least the literal's; else the largest of its type (the connection's longest literal
    // when it has a limit, else 2,147,483,647, then of the kind's long type, as the engine gives
    // its other unbounded values, described as 0). Widened as ever; the copies of one marker
    // (BETWEEN's tested value) take the largest any of them needs, and the nodes above them derive
    // their types again (AETypeDerivation), up through what shows the values they are part of (a
    // UNION's column, a scalar sub-query). Any other parameter is left as it is.
    static void SizeBesideTextLiterals(const std::vector<AEParameter*>& in_parameters,
                                       DSIExtDataEngineContext* in_context);

private:
    void InitializeMetadata();

    // Called once an INSERT (in_root, its query or VALUES) or an UPDATE's SET clause (in_root) is
    // built: its values are built first, so a parameter whose value lands in a column through a
    // CASE or COALESCE, or as a select item, had nothing to take its type from then but an
    // INTEGER standing in, or another such parameter's type. A value that lands in a column (a
    // select item of the query or a value of a row, of any branch of their set operations, or a
    // SET value) and whose values are parameters alone (or NULL) through CASE results, COALESCE
    // and IFNULL arguments and NULLIF's first argument, gives each of those parameters its
    // column's type, as a parameter alone in a row of VALUES or a SET takes it; a value of its
    // own beside them (a column, a literal, arithmetic) types them as anywhere else. The
    // parameters retyped go into out_retyped, still counted as standing in: the nodes above them
    // derive their types again before TakePlaceTypes settles them.
    static void TakeTargetColumnTypes(AENode* in_root, std::vector<AENode*>& out_retyped);

    // Called once an INSERT or SET clause (in_root) is whole: a parameter was typed as it was
    // built, before the values around it, so one whose place then gave it no type stands in as an
    // INTEGER though the statement may give it one now. Each such parameter that may follow its
    // place (MayFollowItsPlace; but an argument of a scalar function, which takes the type the
    // function expects) takes its type again from its place: the value beside it, failing that
    // the value beside what passes its value on (a CASE, COALESCE, IFNULL or NULLIF it is a result
    // or argument of: IFNULL(CASE WHEN c THEN ? END, 'x') is text), and NULLIF's second argument
    // the first's, a parameter's too. The parameters that no longer stand in go into
    // out_retyped, still counted as standing in as TakeTargetColumnTypes leaves them; a parameter
    // that follows them may take its type by another call.
    static void TypeStandInsByPlace(AENode* in_root, std::vector<AENode*>& out_retyped);

    // The nodes under in_root above the parameters retyped (still counted as standing in) derive
    // their types again; then the parameters no longer stand in.
    static void DeriveAboveStandIns(const std::vector<AENode*>& in_retyped, AENode* in_root,
                                    DSIExtDataEngineContext* in_context);

    // The parameters whose values in_value passes on (through CASE results, COALESCE and IFNULL
    // arguments and NULLIF's first argument), or compares with one (NULLIF's second argument), and
    // whose types stand in, when in_value is no parameter and its type stands in for theirs
    // (AEUtils::HasStandInType); else none.
    static std::vector<AEParameter*> FindStandIns(AEValueExpr* in_value);

    // Whether the parameter's place may give it a type once the statement is whole: a value that
    // a CASE, COALESCE, IFNULL or NULLIF passes on, or NULLIF's second argument.
    bool MayFollowItsPlace();

    // Whether the parameter (under any signs) is an operand of arithmetic whose other operand
    // holds no parameter, so that its type is that operand's own.
    bool IsArithmeticOperand();

    // The value a node shows: a WHEN clause's result, any other node itself.
    static AENode* ShownValue(AENode* in_node);

    // Whether the parameter is an argument of IFNULL.
    bool IsIfNullArgument() const;

    // For text or bytes as NULLIF's second argument (only compared with the first) whose NULLIF's
    // value lands in a column of its kind: a length that takes every value of that column, the
    // largest of the column's, the first argument's and its own (SizeBesideTextLiterals). Without
    // such a column it is sized as beside a text literal.
    bool FindComparedOnlySize(uint32_t& out_size);

    // Whether the parameter is an argument of a built-in scalar function.
    bool IsScalarFnArgument() const;

    // Whether the two types are of one kind: numbers, character types (narrow or wide), dates and
    // times, or binary types.
    static bool IsSameValueFamily(const Support::SqlTypeMetadata& in_bound,
                                  const Support::SqlTypeMetadata& in_place);

    // Takes the type the function expects for the argument.
    void InitializeScalarFnArgument(AEScalarFn* in_function);

    // Takes in_expected, the type a scalar function (in_id) expects of its argument at in_position
    // of in_arguments, as InitializeScalarFnArgument does.
    void AdoptScalarFnArgumentType(SEScalarFnID in_id, AEValueList* in_arguments,
                                   const Support::SqlTypeMetadata& in_expected, uint32_t in_position);

    // Takes the type of what is beside it (in_sibling, the type of in_siblingNode; null for
    // none), as the inference from its place does: a literal's family beside a compared number
    // literal (m_isBesideNumericLiteral), the type arithmetic gives beside a number literal
    // (m_isBesideNumericLiteralOperand), else the sibling's; with none, its landing column's, else
    // the INTEGER that stands in.
    void AdoptSiblingType(Support::SqlTypeMetadata* in_sibling, AENode* in_siblingNode);

    // Takes the INTEGER that stands in for the type of the value it will be bound with.
    void AdoptStandInType();

    // The outermost of the negations directly above the parameter; null when it is not negated.
    AENode* FindNegation();

    // For a negated parameter whose negation (in_negation) lands in a column: the column's type
    // when a negation takes it (a number, an interval), else AdoptNegatedDefaultType; false, and
    // nothing taken, when the value lands in no column.
    bool AdoptNegatedTargetType(AENode* in_negation);

    // Takes the INTEGER of a parameter whose place gives it none, as the type of its place (a
    // negation), not as one standing in.
    void AdoptNegatedDefaultType();

    // Takes the type of text joined with in_other (TakeJoinedTextType).
    void AdoptJoinedTextType(AENode* in_other);

    // Takes the type the procedure expects for the argument, its direction, its DEFAULT and its
    // name.
    void InitializeProcedureArgument(AEProcedure* in_procedure);

    // The INSERT whose inserted rows the row source (a table constructor, an insertion table or
    // a query's projection) gives, directly or through set operations (and DISTINCT, sorts and
    // TOP); null for any other row source.
    static AEInsert* FindInsertOfRow(AENode* in_rowSource);

    // Takes the type, size and nullability of the target column of its position in an
    // INSERT ... VALUES row.
    void InitializeInsertParameter(AEInsert* in_insert, AEValueList* in_row);

    // The type, size and nullability of the INSERT's target column that receives the source's
    // value at the position.
    static void GetInsertTarget(AEInsert* in_insert, uint32_t in_position,
                                const Support::SqlTypeMetadata*& out_type, uint32_t& out_size,
                                int32_t& out_nullable);

    // Whether the node is a character or binary literal, or a WHEN clause whose result is one.
    static bool IsTextLiteralValue(AENode* in_node);

    // Whether the value a node shows (ShownValue) holds number literals alone, with NULLs and
    // parameters typed by such literals, through what passes values on (CASE results, COALESCE
    // and IFNULL arguments, NULLIF's first argument): its type is a literal's, which says nothing
    // of the values beside it.
    static bool IsNumberLiteralValue(AENode* in_node);

    // The NULLIF whose second argument the value is, or null.
    static AENode* FindComparingNullIf(AENode* in_value);

    // Whether the node is a value of a character or binary type that no parameter is (a column,
    // an expression), or a WHEN clause whose result is one.
    static bool IsOwnTextValue(AENode* in_node);

    // The outermost value that in_value may be through COALESCE, NULLIF, CASE, IFNULL, || and
    // CONCAT nested in one another's values (with the name a select item gives it); in_value
    // itself when it is none of theirs. Without in_throughJoins, || and CONCAT hold nothing: the
    // value passes on as it is, and no type above it is asked for.
    static AENode* FindHoldingValue(AENode* in_value, bool in_throughJoins = true);

    // One step of FindHoldingValue: the value (a CASE, COALESCE, IFNULL, NULLIF, a select item's
    // name, or || and CONCAT with in_throughJoins) that passes in_value on; null for none.
    static AENode* FindHolder(AENode* in_value, bool in_throughJoins);

    // Whether the value that passes a parameter's value on stands where the values beside it
    // give it a type: among the arguments of COALESCE or IFNULL, a CASE's results or its ELSE, or
    // compared (=, IN, ANY or ALL, LIKE).
    static bool IsPassedOnPlace(AENode* in_holder);

    // The type of a value beside one of the values that pass the parameter's value on
    // (FindHolder), the nearest first; null where none gives one.
    Support::SqlTypeMetadata* GetPassedOnSiblingMetadata();

    // The INSERT and the position of its target column where the value lands as a select item of
    // the query the INSERT reads or a value of a row of its VALUES (of any branch of their set
    // operations); false for any other value.
    static bool FindSelectedTarget(AENode* in_value, AEInsert*& out_insert, uint32_t& out_position);

    // The type, size and nullability of the column the value lands in: an INSERT's target
    // (FindSelectedTarget), or the column of the SET clause whose value it is; false for any
    // other value.
    static bool FindLandingColumn(AENode* in_value, const Support::SqlTypeMetadata*& out_type, uint32_t& out_size,
                                  int32_t& out_nullable);

    // Takes the type, size and nullability of the column its value lands in (FindLandingColumn),
    // whole or through what passes it on, as a parameter alone in a row of VALUES does; false,
    // and no type taken, where it lands in none.
    bool AdoptSelectedTargetType();

    // The scalar sub-query whose value the value is (its first select item); null for any other.
    static AENode* FindScalarSubQuery(AENode* in_value);

    // The length of a CAST of the value to a type of the kind of in_type; for text cast or
    // converted (CONVERT) to a binary type, two hexadecimal digits for each of the type's bytes.
    static bool FindCastSize(AENode* in_value, const Support::SqlTypeMetadata& in_type, uint32_t& out_size);

    // The size of the column a value lands in, when it is an INSERT's row or select item or an
    // UPDATE's SET value and that column's type is of the kind of in_type (character or binary).
    static bool FindTargetSize(AENode* in_value, const Support::SqlTypeMetadata& in_type, uint32_t& out_size);

    // The size of what a value is compared with (an operand of a comparison, of IN on either side,
    // of LIKE or of a quantified comparison), when every value it may equal there has a type of
    // its own of the kind of in_type and one of them reads data: the largest of theirs.
    static bool FindComparedSize(AENode* in_value, const Support::SqlTypeMetadata& in_type,
                                 uint32_t& out_size);

    // Whether the node (a value, or a sub-query's column at in_column) has a type of the kind of
    // in_type that no parameter gives it; raises io_size to its size when it has, and sets
    // io_readsData when it reads a column or is a sub-query (a literal bounds no value).
    static bool TakeOwnTextSize(AENode* in_node, uint32_t in_column, const Support::SqlTypeMetadata& in_type,
                                uint32_t& io_size, bool& io_readsData);

    // The length the parameter takes beside a text literal (SizeBesideTextLiterals); false for
    // any other parameter.
    bool FindBesideTextLiteralSize(uint32_t& out_size);

    // Takes the length in the type it has (of the kind's long type at the largest length).
    void AdoptBesideTextLiteralSize(uint32_t in_size);

    // The type of what the parameter is compared or combined with, reached from in_from, a
    // child of in_node; null when nothing gives one.
    Support::SqlTypeMetadata* GetSiblingMetadata(AENode* in_node, AENode* in_from);

    // The same for a THEN result (or, in a simple CASE, a WHEN value) reached from in_from,
    // a child of the WHEN clause.
    Support::SqlTypeMetadata* GetWhenClauseSiblingMetadata(AENode* in_clause, AENode* in_from);

    // Whether the node is a NULL, or a WHEN clause whose result is a NULL: it gives no type.
    static bool IsNullResult(AENode* in_node);

    // The type of the node as a value; null while it is a parameter whose type is being inferred.
    static Support::SqlTypeMetadata* GetValueMetadata(AENode* in_node);

    // Makes a copy of the type the parameter's own, with the length and octet length given.
    void AdoptType(const Support::SqlTypeMetadata& in_type, uint32_t in_length, uint32_t in_octetLength);

    // Marks the parameter as typed by a numeric literal it is compared with (in_sibling, an
    // operand of a node of the kind in_predicate), or not.
    void NoteLiteralSibling(AENodeType in_predicate, AENode* in_sibling);

    // Takes a signed type that holds every value of the literal's kind.
    void AdoptLiteralFamilyType(const Support::SqlTypeMetadata& in_literal);

    // Marks the parameter as an operand of arithmetic (of the kind in_operation) beside a numeric
    // literal under any signs (in_sibling), or not.
    void NoteArithmeticLiteralSibling(AENodeType in_operation, AENode* in_sibling);

    // Takes the type the arithmetic it is an operand of gives two integers beside an integer
    // literal, or the literal's type and a DOUBLE beside another numeric literal.
    void AdoptArithmeticLiteralType();

    // Widens character and binary lengths to the connection's literal limits when asked to.
    void AdoptWidenedType(const Support::SqlTypeMetadata& in_type, uint32_t in_length,
                          uint32_t in_octetLength);

    DSI::ParameterType m_parameterType;
    void* m_inputData;
    Support::SqlData* m_outputData;
    uint16_t m_index;
    uint32_t m_inputLength;
    uint32_t m_maxCharLiteralLength;
    uint32_t m_maxBinaryLiteralLength;
    int32_t m_nullable;
    bool m_hasDefaultValue;
    bool m_useDefaultValue;
    bool m_valueVariesDuringExecution;
    bool m_widenToLiteralLimits;
    bool m_isTyped;
    bool m_isInferring;
    bool m_isBesideNumericLiteral;
    bool m_isBesideNumericLiteralOperand;
    bool m_isTypedByBinding;
    bool m_hasStandInType;
    mutable bool m_isValueRead;

    // Whether the value beside the parameter that gave it its type holds number literals alone
    // (and parameters so typed): the literal's narrowest type, no type of a column
    // (IsNumberLiteralValue).
    bool m_isTypedByNumberLiteral;

    // The node whose type the sibling search gave the parameter (while it infers), and whether
    // that was a character or binary literal, or another such value of its own
    // (SizeBesideTextLiterals).
    AENode* m_siblingNode;
    bool m_isBesideTextLiteral;
    bool m_isBesideTextValue;

    // Whether the binding taken last was taken with a NULL value (TakeBinding).
    bool m_isBoundNull;

    // The arithmetic whose other operand is the numeric literal beside the parameter, and the
    // literal's SQL type, when m_isBesideNumericLiteralOperand.
    AENodeType m_literalOperation;
    int16_t m_literalOperandType;

    // The type the parameter's place gave it, kept when a binding retypes it; null before.
    Support::AutoPtr<Support::SqlTypeMetadata> m_placeType;

    // The type of the bound values converted to the own type (TakeBinding); null when the
    // parameter takes the bound type itself.
    Support::AutoPtr<Support::SqlTypeMetadata> m_boundValueType;

    // The last value converted to the own type, which the input data points at.
    Support::AutoPtr<Support::SqlData> m_convertedInput;
};

} // namespace SQLEngine
} // namespace Varav

#endif
