package varav.e2e;

import java.sql.Connection;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Properties;
import java.util.Set;
import org.apache.calcite.avatica.AvaticaParameter;
import org.apache.calcite.avatica.ColumnMetaData;
import org.apache.calcite.avatica.jdbc.JdbcMeta;

/**
 * Avatica 1.3's JdbcMeta answering as a Vidovev Query Server does: Vidovev type names and
 * codes in every prepared signature and column catalog, UNSIGNED_* types for the columns of
 * the override table, tables of the default schema without a schema, no catalogs, and UPSERT
 * in place of INSERT and UPDATE (rewritten for HSQLDB as the current dialect server does).
 *
 * <p>Avatica 1.3 turns a getTables request without a type list into an empty list, which
 * matches no table: this server asks HSQLDB for every type and filters afterwards.
 */
final class Vidovev13DialectMeta extends JdbcMeta {
  private static final String DEFAULT_SCHEMA = "PUBLIC";
  private static final String DIALECT_SCHEMA = "VIDOVEV_DIALECT";
  private static final Set<String> SYSTEM_SCHEMAS =
      new HashSet<>(Arrays.asList("INFORMATION_SCHEMA", "SYSTEM_LOBS"));
  private static final List<String> TABLE_TYPES = Arrays.asList("SYSTEM TABLE", "TABLE", "VIEW");
  private static final List<String> HSQLDB_TABLE_TYPES =
      Arrays.asList("GLOBAL TEMPORARY", "SYSTEM TABLE", "TABLE", "VIEW");
  private final Connection seed;

  Vidovev13DialectMeta(String url, Properties info, Connection seed) throws SQLException {
    super(url, info);
    this.seed = seed;
  }

  private UpsertRewriter.Result translate(String sql) {
    String first = UpsertRewriter.firstKeyword(sql);
    if (first.equals("INSERT") || first.equals("UPDATE")) {
      throw new RuntimeException("This server does not accept " + first + " statements; use UPSERT");
    }
    if (!first.equals("UPSERT")) {
      return null;
    }
    try {
      synchronized (seed) {
        return UpsertRewriter.rewrite(sql, seed.getMetaData(), DEFAULT_SCHEMA);
      }
    } catch (IllegalArgumentException | SQLException e) {
      throw new RuntimeException("Cannot run UPSERT: " + e.getMessage(), e);
    }
  }

  @Override public StatementHandle prepare(ConnectionHandle ch, String sql, int maxRowCount) {
    UpsertRewriter.Result upsert = translate(sql);
    StatementHandle h = super.prepare(ch, upsert == null ? sql : upsert.sql, maxRowCount);
    h.signature = dialectSignature(h.signature, sql, upsert);
    return h;
  }

  @Override public ExecuteResult prepareAndExecute(ConnectionHandle ch, String sql, int maxRowCount,
      PrepareCallback callback) {
    UpsertRewriter.Result upsert = translate(sql);
    return super.prepareAndExecute(ch, upsert == null ? sql : upsert.sql, maxRowCount, callback);
  }

  private Signature dialectSignature(Signature s, String originalSql, UpsertRewriter.Result upsert) {
    if (s == null) {
      return null;
    }
    Map<String, String> overrides = overrides();
    List<ColumnMetaData> columns = new ArrayList<>();
    for (ColumnMetaData c : s.columns) {
      String schema = c.schemaName == null || c.schemaName.isEmpty() ? DEFAULT_SCHEMA : c.schemaName;
      columns.add(dialectColumn(c, overrides.get(key(schema, c.tableName, c.columnName))));
    }
    List<AvaticaParameter> parameters = new ArrayList<>();
    for (int i = 0; i < s.parameters.size(); ++i) {
      AvaticaParameter p = s.parameters.get(i);
      String name = VidovevTypes.fromHsqldb(p.typeName, p.parameterType);
      if (upsert != null && i < upsert.parameterColumns.size() && upsert.parameterColumns.get(i) != null) {
        String o = overrides.get(key(upsert.schema, upsert.table, upsert.parameterColumns.get(i)));
        if (o != null) {
          name = o;
        }
      }
      parameters.add(name == null ? p
          : new AvaticaParameter(p.signed && !name.startsWith("UNSIGNED_"), p.precision, p.scale,
              VidovevTypes.code(name), name, p.className, p.name));
    }
    return new Signature(columns, originalSql, parameters, s.internalParameters, s.cursorFactory);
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
    String schema = DEFAULT_SCHEMA.equals(c.schemaName) ? "" : c.schemaName;
    return new ColumnMetaData(c.ordinal, c.autoIncrement, c.caseSensitive, c.searchable, c.currency,
        c.nullable, c.signed && !name.startsWith("UNSIGNED_"), c.displaySize, c.label, c.columnName,
        schema, c.precision, c.scale, c.tableName, c.catalogName == null ? null : "", type, c.readOnly,
        c.writable, c.definitelyWritable, c.columnClassName);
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
        // No override table: no overrides.
      }
    }
    return out;
  }

  // ---- catalog ------------------------------------------------------------------------------

  @Override public MetaResultSet getTables(String catalog, Pat schemaPattern, Pat tableNamePattern,
      List<String> typeList) {
    // HSQLDB's own types differ from the dialect's, so the type list applies after relabelling.
    MetaResultSet r = super.getTables(null, serverSchema(schemaPattern), tableNamePattern, HSQLDB_TABLE_TYPES);
    return rewriteRows(r, row -> {
      String schema = (String) get(r, row, "TABLE_SCHEM");
      String type = SYSTEM_SCHEMAS.contains(schema) ? "SYSTEM TABLE" : (String) get(r, row, "TABLE_TYPE");
      if (!TABLE_TYPES.contains(type) || (typeList != null && !typeList.isEmpty() && !typeList.contains(type))) {
        return false;
      }
      set(r, row, "TABLE_TYPE", type);
      return true;
    });
  }

  @Override public MetaResultSet getColumns(String catalog, Pat schemaPattern, Pat tableNamePattern,
      Pat columnNamePattern) {
    MetaResultSet r = super.getColumns(null, serverSchema(schemaPattern), tableNamePattern, columnNamePattern);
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

  @Override public MetaResultSet getSchemas(String catalog, Pat schemaPattern) {
    // The default schema is listed as the tables list it: a row with a NULL TABLE_SCHEM.
    MetaResultSet r = super.getSchemas(null, schemaPattern);
    return rewriteRows(r, row -> true);
  }

  @Override public MetaResultSet getCatalogs() {
    MetaResultSet r = super.getCatalogs();
    return rewriteRows(r, row -> false);
  }

  @Override public MetaResultSet getTableTypes() {
    MetaResultSet r = super.getTableTypes();
    MetaResultSet out = rewriteRows(r, row -> false);
    List<Object> rows = new ArrayList<>();
    for (String t : TABLE_TYPES) {
      rows.add(new Object[] {t});
    }
    return MetaResultSet.create(out.connectionId, out.statementId, out.ownStatement, out.signature,
        Frame.create(0, true, rows));
  }

  /** "" asks for the schema-less tables, which live in HSQLDB's default schema. */
  private static Pat serverSchema(Pat p) {
    if (p != null && p.s != null && p.s.isEmpty()) {
      return Pat.of(DEFAULT_SCHEMA);
    }
    return p == null ? Pat.of(null) : p;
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
      if (DIALECT_SCHEMA.equals(schema) || !editor.edit(row)) {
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
        r.signature.internalParameters, r.signature.cursorFactory);
    return MetaResultSet.create(r.connectionId, r.statementId, r.ownStatement, s,
        Frame.create(r.firstFrame.offset, true, rows));
  }
}
