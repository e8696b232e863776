package varav.e2e;

import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.ResultSetMetaData;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Properties;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

import org.apache.calcite.avatica.AvaticaParameter;
import org.apache.calcite.avatica.AvaticaSeverity;
import org.apache.calcite.avatica.ColumnMetaData;
import org.apache.calcite.avatica.Meta;
import org.apache.calcite.avatica.NoSuchConnectionException;
import org.apache.calcite.avatica.NoSuchStatementException;
import org.apache.calcite.avatica.jdbc.JdbcMeta;
import org.apache.calcite.avatica.jdbc.StatementInfo;
import org.apache.calcite.avatica.remote.AvaticaRuntimeException;

/**
 * Makes Avatica's JDBC bridge over HSQLDB answer as a Vidovev Query Server does: Vidovev type
 * names (and codes) in every signature, parameter description and column catalog; UNSIGNED_*
 * types for the columns of the override table; tables of the default schema without a schema;
 * UPSERT accepted and INSERT and UPDATE refused.
 */
final class VidovevDialectMeta extends JdbcMeta {
  /** The schema of the override table; kept out of every catalog answer. */
  static final String DIALECT_SCHEMA = "VIDOVEV_DIALECT";
  static final String DEFAULT_SCHEMA = "PUBLIC";
  private static final Set<String> SYSTEM_SCHEMAS =
      new HashSet<>(Arrays.asList("INFORMATION_SCHEMA", "SYSTEM_LOBS"));
  private static final List<String> TABLE_TYPES = Arrays.asList("SYSTEM TABLE", "TABLE", "VIEW");

  private final Connection seed;
  /** The text HSQLDB prepared for each statement (connection id/statement id). */
  private final Map<String, String> preparedTexts = new ConcurrentHashMap<>();
  private final String defaultSchema;

  VidovevDialectMeta(String url, Properties info, Connection seed) throws SQLException {
    super(url, info);
    this.seed = seed;
    String schema;
    try (Statement s = seed.createStatement();
         ResultSet rs = s.executeQuery("VALUES CURRENT_SCHEMA")) {
      rs.next();
      schema = rs.getString(1);
    }
    this.defaultSchema = schema;
  }

  // ---- statements ---------------------------------------------------------------------------

  /** The SQL that HSQLDB runs for a statement, with what the signature needs to know. */
  private static final class Translation {
    final String sql;
    final UpsertRewriter.Result upsert;

    Translation(String sql, UpsertRewriter.Result upsert) {
      this.sql = sql;
      this.upsert = upsert;
    }
  }

  private Translation translate(String sql) {
    String first = UpsertRewriter.firstKeyword(sql);
    if (first.equals("INSERT") || first.equals("UPDATE")) {
      throw new AvaticaRuntimeException("This server does not accept " + first
          + " statements; use UPSERT", 0, "42000", AvaticaSeverity.ERROR);
    }
    if (!first.equals("UPSERT")) {
      return new Translation(sql, null);
    }
    try {
      synchronized (seed) {
        UpsertRewriter.Result r = UpsertRewriter.rewrite(sql, seed.getMetaData(), defaultSchema);
        return new Translation(r.sql, r);
      }
    } catch (IllegalArgumentException e) {
      throw new AvaticaRuntimeException("Cannot run UPSERT: " + e.getMessage(), 0, "42000",
          AvaticaSeverity.ERROR);
    } catch (SQLException e) {
      throw new AvaticaRuntimeException(e.getMessage(), e.getErrorCode(), e.getSQLState(),
          AvaticaSeverity.ERROR);
    }
  }

  @Override public StatementHandle prepare(ConnectionHandle ch, String sql, long maxRowCount) {
    Translation t = translate(sql);
    StatementHandle h = super.prepare(ch, t.sql, maxRowCount);
    h.signature = dialectSignature(h.signature, sql, t.upsert);
    preparedTexts.put(statementKey(ch.id, h.id), t.sql);
    return h;
  }

  @Override public void closeStatement(StatementHandle h) {
    preparedTexts.remove(statementKey(h.connectionId, h.id));
    super.closeStatement(h);
  }

  @Override public void closeConnection(ConnectionHandle ch) {
    preparedTexts.keySet().removeIf(key -> key.startsWith(ch.id + "/"));
    super.closeConnection(ch);
  }

  private static String statementKey(String connectionId, int statementId) {
    return connectionId + "/" + statementId;
  }

  @Override public ExecuteResult prepareAndExecute(StatementHandle h, String sql,
      long maxRowCount, PrepareCallback callback) throws NoSuchStatementException {
    return prepareAndExecute(h, sql, maxRowCount,
        (int) Math.max(-1, Math.min(Integer.MAX_VALUE, maxRowCount)), callback);
  }

  @Override public ExecuteResult prepareAndExecute(StatementHandle h, String sql,
      long maxRowCount, int maxRowsInFirstFrame, PrepareCallback callback)
      throws NoSuchStatementException {
    Translation t = translate(sql);
    ExecuteResult r = super.prepareAndExecute(h, t.sql, maxRowCount, maxRowsInFirstFrame, callback);
    if (h.signature != null) {
      h.signature = dialectSignature(h.signature, sql, t.upsert);
    }
    return dialectResult(r, sql, t.upsert);
  }

  @Override public ExecuteResult execute(StatementHandle h, List<org.apache.calcite.avatica.remote.TypedValue> values,
      long maxRowCount) throws NoSuchStatementException {
    return execute(h, values, (int) Math.min(Integer.MAX_VALUE, maxRowCount));
  }

  @Override public ExecuteResult execute(StatementHandle h, List<org.apache.calcite.avatica.remote.TypedValue> values,
      int maxRowsInFirstFrame) throws NoSuchStatementException {
    ExecuteResult r;
    try {
      r = super.execute(h, values, maxRowsInFirstFrame);
    } catch (RuntimeException e) {
      if (!isInvalidStatement(e) || !prepareAgain(h)) {
        throw e;
      }
      r = super.execute(h, values, maxRowsInFirstFrame);
    }
    String sql = h.signature != null ? h.signature.sql : null;
    return dialectResult(executedColumns(h, r), sql, null);
  }

  /** HSQLDB's refusal of a prepared statement its tables no longer fit ("statement is invalid"). */
  private static boolean isInvalidStatement(Throwable e) {
    for (Throwable t = e; t != null; t = t.getCause()) {
      if (t instanceof SQLException && "07502".equals(((SQLException) t).getSQLState())) {
        return true;
      }
    }
    return false;
  }

  /**
   * A Vidovev Query Server runs a kept statement over its tables as they are when it runs: where
   * HSQLDB refuses to (a table made again with more or fewer columns, or a column of another
   * kind), the statement's text is prepared again in its place. False when it cannot be.
   */
  private boolean prepareAgain(StatementHandle h) {
    String text = preparedTexts.get(statementKey(h.connectionId, h.id));
    StatementInfo kept = getStatementCache().getIfPresent(h.id);
    if (text == null || kept == null) {
      return false;
    }
    try {
      // The refused statement is HSQLDB's to drop with the connection: Avatica keeps it out of
      // reach.
      PreparedStatement fresh = getConnection(h.connectionId).prepareStatement(text);
      getStatementCache().put(h.id, new StatementInfo(fresh));
      return true;
    } catch (SQLException e) {
      return false;
    }
  }

  /**
   * A Vidovev Query Server describes the result of an execution by the columns it has: a
   * statement prepared before its table was made again with other columns answers with the new
   * ones. Avatica takes them from HSQLDB's prepared statement, which keeps the columns of its
   * prepare when HSQLDB compiles it again for the new table (and the executed result may be
   * closed by now): the text prepared afresh has them.
   */
  private ExecuteResult executedColumns(StatementHandle h, ExecuteResult r) {
    String text = preparedTexts.get(statementKey(h.connectionId, h.id));
    boolean hasColumns = false;
    for (MetaResultSet m : r.resultSets) {
      hasColumns |= m.signature != null && !m.signature.columns.isEmpty();
    }
    if (text == null || !hasColumns) {
      return r;
    }
    List<ColumnMetaData> columns;
    try (PreparedStatement fresh = getConnection(h.connectionId).prepareStatement(text)) {
      ResultSetMetaData described = fresh.getMetaData();
      if (described == null) {
        return r;
      }
      columns = columns(described);
    } catch (SQLException | RuntimeException e) {
      return r;
    }
    List<MetaResultSet> out = new ArrayList<>();
    for (MetaResultSet m : r.resultSets) {
      if (m.signature == null || m.statementId != h.id || m.signature.columns.equals(columns)) {
        out.add(m);
        continue;
      }
      Signature s = m.signature;
      out.add(MetaResultSet.create(m.connectionId, m.statementId, m.ownStatement,
          new Signature(columns, s.sql, s.parameters, s.internalParameters, s.cursorFactory,
              s.statementType),
          m.firstFrame, m.updateCount));
    }
    return new ExecuteResult(out);
  }

  @Override public ExecuteBatchResult prepareAndExecuteBatch(StatementHandle h,
      List<String> sqlCommands) throws NoSuchStatementException {
    List<String> translated = new ArrayList<>();
    for (String sql : sqlCommands) {
      translated.add(translate(sql).sql);
    }
    return super.prepareAndExecuteBatch(h, translated);
  }

  private ExecuteResult dialectResult(ExecuteResult r, String sql, UpsertRewriter.Result upsert) {
    List<MetaResultSet> out = new ArrayList<>();
    for (MetaResultSet m : r.resultSets) {
      if (m.signature == null) {
        out.add(m);
      } else {
        out.add(MetaResultSet.create(m.connectionId, m.statementId, m.ownStatement,
            dialectSignature(m.signature, sql != null ? sql : m.signature.sql, upsert),
            m.firstFrame, m.updateCount));
      }
    }
    return new ExecuteResult(out);
  }

  /**
   * Clients of the older JSON protocol never open a connection: their first request is a
   * connection sync, which opens the connection on a server of that age.
   */
  @Override public ConnectionProperties connectionSync(ConnectionHandle ch,
      ConnectionProperties connProps) {
    try {
      return super.connectionSync(ch, connProps);
    } catch (RuntimeException e) {
      if (!isNoSuchConnection(e)) {
        throw e;
      }
    }
    openConnection(ch, Collections.<String, String>emptyMap());
    return super.connectionSync(ch, connProps);
  }

  private static boolean isNoSuchConnection(Throwable e) {
    for (Throwable t = e; t != null; t = t.getCause()) {
      if (t instanceof NoSuchConnectionException) {
        return true;
      }
    }
    return false;
  }

  // ---- signatures ---------------------------------------------------------------------------

  private Signature dialectSignature(Signature s, String originalSql, UpsertRewriter.Result upsert) {
    if (s == null) {
      return null;
    }
    Map<String, String> overrides = overrides();
    List<ColumnMetaData> columns = new ArrayList<>();
    for (ColumnMetaData c : s.columns) {
      String schema = c.schemaName == null || c.schemaName.isEmpty() ? DEFAULT_SCHEMA : c.schemaName;
      String override = overrides.get(key(schema, c.tableName, c.columnName));
      columns.add(dialectColumn(c, override));
    }
    List<AvaticaParameter> parameters = new ArrayList<>();
    for (int i = 0; i < s.parameters.size(); ++i) {
      AvaticaParameter p = s.parameters.get(i);
      String name = VidovevTypes.fromHsqldb(p.typeName, p.parameterType);
      if (upsert != null && i < upsert.parameterColumns.size()
          && upsert.parameterColumns.get(i) != null) {
        String o = overrides.get(key(upsert.schema, upsert.table, upsert.parameterColumns.get(i)));
        if (o != null) {
          name = o;
        }
      }
      if (name == null) {
        parameters.add(p);
      } else {
        parameters.add(new AvaticaParameter(p.signed && !name.startsWith("UNSIGNED_"), p.precision,
            p.scale, VidovevTypes.code(name), name, p.className, p.name));
      }
    }
    return new Signature(columns, originalSql, parameters, s.internalParameters, s.cursorFactory,
        s.statementType);
  }

  private static ColumnMetaData dialectColumn(ColumnMetaData c, String override) {
    if (!(c.type instanceof ColumnMetaData.ScalarType)) {
      return c;
    }
    String name = override != null ? override : VidovevTypes.fromHsqldb(c.type.name, c.type.id);
    if (name == null) {
      return c;
    }
    ColumnMetaData.AvaticaType type = ColumnMetaData.scalar(VidovevTypes.code(name), name, c.type.rep);
    boolean signed = c.signed && !name.startsWith("UNSIGNED_");
    // Columns of the default schema's tables belong to no schema, and there are no catalogs.
    String schema = DEFAULT_SCHEMA.equals(c.schemaName) ? "" : c.schemaName;
    return new ColumnMetaData(c.ordinal, c.autoIncrement, c.caseSensitive, c.searchable, c.currency,
        c.nullable, signed, c.displaySize, c.label, c.columnName, schema, c.precision,
        c.scale, c.tableName, c.catalogName == null ? null : "", type, c.readOnly, c.writable,
        c.definitelyWritable, c.columnClassName);
  }

  private static String key(String schema, String table, String column) {
    return schema + "\u0000" + table + "\u0000" + column;
  }

  /** The override table, read afresh each time so that tests may add rows with UPSERT. */
  private Map<String, String> overrides() {
    Map<String, String> out = new HashMap<>();
    synchronized (seed) {
      try (Statement s = seed.createStatement();
           ResultSet rs = s.executeQuery("SELECT TABLE_SCHEM, TABLE_NAME, COLUMN_NAME, TYPE_NAME FROM "
               + DIALECT_SCHEMA + ".TYPE_OVERRIDES")) {
        while (rs.next()) {
          String type = rs.getString(4);
          if (VidovevTypes.isVidovevName(type)) {
            out.put(key(rs.getString(1), rs.getString(2), rs.getString(3)), type);
          }
        }
      } catch (SQLException e) {
        // No override table (the scott data set): no overrides.
      }
    }
    return out;
  }

  // ---- catalog ------------------------------------------------------------------------------

  @Override public MetaResultSet getTables(ConnectionHandle ch, String catalog, Pat schemaPattern,
      Pat tableNamePattern, List<String> typeList) {
    // HSQLDB's own types differ from the dialect's, so the type list applies after relabelling.
    MetaResultSet r = super.getTables(ch, null, serverSchema(schemaPattern), tableNamePattern, null);
    return rewriteRows(r, row -> {
      String schema = (String) get(r, row, "TABLE_SCHEM");
      String type = SYSTEM_SCHEMAS.contains(schema) ? "SYSTEM TABLE" : (String) get(r, row, "TABLE_TYPE");
      if (!TABLE_TYPES.contains(type) || (typeList != null && !typeList.contains(type))) {
        return false;
      }
      set(r, row, "TABLE_TYPE", type);
      return true;
    });
  }

  @Override public MetaResultSet getColumns(ConnectionHandle ch, String catalog, Pat schemaPattern,
      Pat tableNamePattern, Pat columnNamePattern) {
    MetaResultSet r = super.getColumns(ch, null, serverSchema(schemaPattern), tableNamePattern,
        columnNamePattern);
    Map<String, String> overrides = overrides();
    return rewriteRows(r, row -> {
      String schema = (String) get(r, row, "TABLE_SCHEM");
      String override = overrides.get(key(schema, (String) get(r, row, "TABLE_NAME"),
          (String) get(r, row, "COLUMN_NAME")));
      Object dataType = get(r, row, "DATA_TYPE");
      String name = override != null ? override
          : VidovevTypes.fromHsqldb((String) get(r, row, "TYPE_NAME"),
              dataType == null ? 0 : ((Number) dataType).intValue());
      if (name != null) {
        set(r, row, "TYPE_NAME", name);
        set(r, row, "DATA_TYPE", sameKind(dataType, VidovevTypes.code(name)));
      }
      return true;
    });
  }

  @Override public MetaResultSet getSchemas(ConnectionHandle ch, String catalog, Pat schemaPattern) {
    // The default schema is listed as the tables list it: a row with a NULL TABLE_SCHEM.
    MetaResultSet r = super.getSchemas(ch, null, schemaPattern);
    return rewriteRows(r, row -> true);
  }

  @Override public MetaResultSet getCatalogs(ConnectionHandle ch) {
    MetaResultSet r = super.getCatalogs(ch);
    return rewriteRows(r, row -> false);
  }

  @Override public MetaResultSet getTableTypes(ConnectionHandle ch) {
    MetaResultSet r = super.getTableTypes(ch);
    MetaResultSet out = rewriteRows(r, row -> false);
    List<Object> rows = new ArrayList<>();
    for (String t : TABLE_TYPES) {
      rows.add(new Object[] {t});
    }
    return MetaResultSet.create(out.connectionId, out.statementId, out.ownStatement, out.signature,
        Frame.create(0, true, rows));
  }

  @Override public MetaResultSet getTypeInfo(ConnectionHandle ch) {
    MetaResultSet r = super.getTypeInfo(ch);
    Set<String> seen = new HashSet<>();
    return rewriteRows(r, row -> {
      Object dataType = get(r, row, "DATA_TYPE");
      String name = VidovevTypes.fromHsqldb((String) get(r, row, "TYPE_NAME"),
          dataType == null ? 0 : ((Number) dataType).intValue());
      if (name == null || !seen.add(name)) {
        return false;
      }
      set(r, row, "TYPE_NAME", name);
      set(r, row, "DATA_TYPE", sameKind(dataType, VidovevTypes.code(name)));
      return true;
    });
  }

  /** "" asks for the schema-less tables, which live in HSQLDB's default schema. */
  private static Pat serverSchema(Pat p) {
    if (p != null && p.s != null && p.s.isEmpty()) {
      return Pat.of(DEFAULT_SCHEMA);
    }
    return p;
  }

  private static Object sameKind(Object original, int value) {
    if (original instanceof Short) {
      return (short) value;
    }
    if (original instanceof Long) {
      return (long) value;
    }
    return value;
  }

  private interface RowEditor {
    boolean edit(Object[] row);
  }

  private static int index(MetaResultSet r, String column) {
    for (int i = 0; i < r.signature.columns.size(); ++i) {
      if (column.equalsIgnoreCase(r.signature.columns.get(i).columnName)
          || column.equalsIgnoreCase(r.signature.columns.get(i).label)) {
        return i;
      }
    }
    return -1;
  }

  private static Object get(MetaResultSet r, Object[] row, String column) {
    int i = index(r, column);
    return i < 0 ? null : row[i];
  }

  private static void set(MetaResultSet r, Object[] row, String column, Object value) {
    int i = index(r, column);
    if (i >= 0) {
      row[i] = value;
    }
  }

  /**
   * A catalog answer with the dialect's types in its signature, no catalog, no schema for the
   * default schema's rows, and only the rows that the editor keeps (it may change them).
   * Catalog answers carry all their rows in the first frame.
   */
  private MetaResultSet rewriteRows(MetaResultSet r, RowEditor editor) {
    if (r.signature == null || r.firstFrame == null) {
      return r;
    }
    List<Object> rows = new ArrayList<>();
    for (Object o : r.firstFrame.rows) {
      boolean asList = !(o instanceof Object[]);
      Object[] row = asList ? ((List<?>) o).toArray(new Object[0]) : ((Object[]) o).clone();
      String schema = (String) get(r, row, "TABLE_SCHEM");
      if (DIALECT_SCHEMA.equals(schema)) {
        continue;
      }
      if (!editor.edit(row)) {
        continue;
      }
      for (String cat : new String[] {"TABLE_CAT", "TABLE_CATALOG"}) {
        set(r, row, cat, null);
      }
      if (DEFAULT_SCHEMA.equals(schema)) {
        set(r, row, "TABLE_SCHEM", null);
      }
      rows.add(asList ? Arrays.asList(row) : row);
    }
    List<ColumnMetaData> columns = new ArrayList<>();
    for (ColumnMetaData c : r.signature.columns) {
      columns.add(dialectColumn(c, null));
    }
    Signature s = new Signature(columns, r.signature.sql, r.signature.parameters,
        r.signature.internalParameters, r.signature.cursorFactory, r.signature.statementType);
    return MetaResultSet.create(r.connectionId, r.statementId, r.ownStatement, s,
        Frame.create(r.firstFrame.offset, true, rows), r.updateCount);
  }
}
