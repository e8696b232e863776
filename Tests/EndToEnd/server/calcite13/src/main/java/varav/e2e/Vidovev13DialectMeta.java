package varav.e2e;

import java.sql.Connection;
import java.sql.SQLException;
import java.util.ArrayList;
import java.util.List;
import java.util.Properties;
import org.apache.calcite.avatica.AvaticaParameter;
import org.apache.calcite.avatica.ColumnMetaData;
import org.apache.calcite.avatica.jdbc.JdbcMeta;

/**
 * Avatica 1.3's JdbcMeta answering as a Vidovev Query Server does: Vidovev type names and
 * codes in every prepared signature, tables of the default schema without a schema, and
 * UPSERT in place of INSERT and UPDATE (rewritten for HSQLDB as the current dialect server
 * does). Catalog answers are Avatica 1.3's own.
 */
final class Vidovev13DialectMeta extends JdbcMeta {
  private static final String DEFAULT_SCHEMA = "PUBLIC";
  private final Connection seed;

  Vidovev13DialectMeta(String url, Properties info, Connection seed) throws SQLException {
    super(url, info);
    this.seed = seed;
  }

  private String translate(String sql) {
    String first = UpsertRewriter.firstKeyword(sql);
    if (first.equals("INSERT") || first.equals("UPDATE")) {
      throw new RuntimeException("This server does not accept " + first + " statements; use UPSERT");
    }
    if (!first.equals("UPSERT")) {
      return sql;
    }
    try {
      synchronized (seed) {
        return UpsertRewriter.rewrite(sql, seed.getMetaData(), DEFAULT_SCHEMA).sql;
      }
    } catch (IllegalArgumentException | SQLException e) {
      throw new RuntimeException("Cannot run UPSERT: " + e.getMessage(), e);
    }
  }

  @Override public StatementHandle prepare(ConnectionHandle ch, String sql, int maxRowCount) {
    StatementHandle h = super.prepare(ch, translate(sql), maxRowCount);
    h.signature = dialectSignature(h.signature, sql);
    return h;
  }

  @Override public ExecuteResult prepareAndExecute(ConnectionHandle ch, String sql, int maxRowCount,
      PrepareCallback callback) {
    return super.prepareAndExecute(ch, translate(sql), maxRowCount, callback);
  }

  private static Signature dialectSignature(Signature s, String originalSql) {
    if (s == null) {
      return null;
    }
    List<ColumnMetaData> columns = new ArrayList<>();
    for (ColumnMetaData c : s.columns) {
      columns.add(dialectColumn(c));
    }
    List<AvaticaParameter> parameters = new ArrayList<>();
    for (AvaticaParameter p : s.parameters) {
      String name = VidovevTypes.fromHsqldb(p.typeName, p.parameterType);
      parameters.add(name == null ? p
          : new AvaticaParameter(p.signed, p.precision, p.scale, VidovevTypes.code(name), name,
              p.className, p.name));
    }
    return new Signature(columns, originalSql, parameters, s.internalParameters, s.cursorFactory);
  }

  private static ColumnMetaData dialectColumn(ColumnMetaData c) {
    if (!(c.type instanceof ColumnMetaData.ScalarType)) {
      return c;
    }
    String name = VidovevTypes.fromHsqldb(c.type.name, c.type.id);
    if (name == null) {
      return c;
    }
    ColumnMetaData.AvaticaType type = ColumnMetaData.scalar(VidovevTypes.code(name), name, c.type.rep);
    String schema = DEFAULT_SCHEMA.equals(c.schemaName) ? "" : c.schemaName;
    return new ColumnMetaData(c.ordinal, c.autoIncrement, c.caseSensitive, c.searchable, c.currency,
        c.nullable, c.signed, c.displaySize, c.label, c.columnName, schema, c.precision, c.scale,
        c.tableName, c.catalogName == null ? null : "", type, c.readOnly, c.writable,
        c.definitelyWritable, c.columnClassName);
  }
}
