package varav.e2e;

import java.sql.DatabaseMetaData;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;

/**
 * Turns the Vidovev statement {@code UPSERT INTO t [(cols)] VALUES (...)[, (...)]} or
 * {@code UPSERT INTO t [(cols)] SELECT ...} into what HSQLDB runs: a MERGE on the table's
 * primary key, or a plain INSERT when the table has none (or the key is not among the
 * columns). Values of the VALUES form are cast to their column's type, so that parameter
 * markers get the column's type. Also names the first keyword of a statement, which is how the
 * dialect refuses INSERT and UPDATE.
 */
final class UpsertRewriter {
  /** A column of the target table as the database describes it. */
  static final class Column {
    final String name;
    final String castType;

    Column(String name, String castType) {
      this.name = name;
      this.castType = castType;
    }
  }

  /** The rewritten statement, and for each parameter marker the column it fills (or null). */
  static final class Result {
    final String sql;
    final String schema;
    final String table;
    final List<String> parameterColumns;

    Result(String sql, String schema, String table, List<String> parameterColumns) {
      this.sql = sql;
      this.schema = schema;
      this.table = table;
      this.parameterColumns = parameterColumns;
    }
  }

  private static final class Token {
    final String text;   // identifier (unquoted: upper-cased; quoted: as written), or the symbol
    final boolean word;  // an identifier or keyword
    final boolean quoted;
    final int start;
    final int end;

    Token(String text, boolean word, boolean quoted, int start, int end) {
      this.text = text;
      this.word = word;
      this.quoted = quoted;
      this.start = start;
      this.end = end;
    }

    boolean is(String s) {
      return !quoted && text.equals(s);
    }
  }

  private UpsertRewriter() {}

  /** The first keyword of the statement in upper case, after white space and comments. */
  static String firstKeyword(String sql) {
    List<Token> tokens = tokenize(sql);
    if (tokens.isEmpty() || !tokens.get(0).word || tokens.get(0).quoted) {
      return "";
    }
    return tokens.get(0).text;
  }

  /**
   * The HSQLDB form of an UPSERT statement; null when the statement is not an UPSERT. Throws
   * IllegalArgumentException with a readable text for an UPSERT it cannot read.
   */
  static Result rewrite(String sql, DatabaseMetaData meta, String defaultSchema)
      throws SQLException {
    List<Token> t = tokenize(sql);
    if (t.isEmpty() || !t.get(0).is("UPSERT")) {
      return null;
    }
    int i = 1;
    if (i >= t.size() || !t.get(i).is("INTO")) {
      throw new IllegalArgumentException("UPSERT must be followed by INTO");
    }
    ++i;
    String schema = null;
    String table = name(t, i++);
    if (i < t.size() && t.get(i).is(".")) {
      schema = table;
      table = name(t, i + 1);
      i += 2;
    }
    String effectiveSchema = schema != null ? schema : defaultSchema;
    List<Column> tableColumns = columns(meta, effectiveSchema, table);
    if (tableColumns.isEmpty()) {
      throw new IllegalArgumentException("table " + table + " not found");
    }
    List<String> keys = primaryKey(meta, effectiveSchema, table);

    List<Column> target = new ArrayList<>();
    if (i < t.size() && t.get(i).is("(")) {
      ++i;
      while (true) {
        String c = name(t, i++);
        target.add(find(tableColumns, c, table));
        if (i >= t.size()) {
          throw new IllegalArgumentException("unfinished column list");
        }
        if (t.get(i).is(")")) {
          ++i;
          break;
        }
        expect(t, i++, ",");
      }
    } else {
      target.addAll(tableColumns);
    }
    if (i >= t.size()) {
      throw new IllegalArgumentException("UPSERT needs VALUES or SELECT");
    }

    String qualified = (schema != null ? quote(schema) + "." : "") + quote(table);
    String source;
    List<String> parameterColumns = new ArrayList<>();
    if (t.get(i).is("VALUES")) {
      ++i;
      StringBuilder rows = new StringBuilder("VALUES ");
      boolean firstRow = true;
      while (i < t.size()) {
        expect(t, i++, "(");
        List<int[]> items = new ArrayList<>();
        int depth = 0;
        int itemStart = i;
        for (; i < t.size(); ++i) {
          Token k = t.get(i);
          if (k.is("(")) {
            ++depth;
          } else if (k.is(")") && depth > 0) {
            --depth;
          } else if (depth == 0 && (k.is(",") || k.is(")"))) {
            if (itemStart == i) {
              throw new IllegalArgumentException("empty value in VALUES");
            }
            items.add(new int[] {t.get(itemStart).start, t.get(i - 1).end, itemStart, i});
            itemStart = i + 1;
            if (k.is(")")) {
              break;
            }
          }
        }
        if (i >= t.size()) {
          throw new IllegalArgumentException("unfinished VALUES list");
        }
        ++i;
        if (items.size() != target.size()) {
          throw new IllegalArgumentException("UPSERT names " + target.size()
              + " columns but gives " + items.size() + " values");
        }
        rows.append(firstRow ? "(" : ", (");
        for (int n = 0; n < items.size(); ++n) {
          int[] it = items.get(n);
          String text = sql.substring(it[0], it[1]);
          if (it[3] - it[2] == 1 && t.get(it[2]).is("?")) {
            parameterColumns.add(target.get(n).name);
          } else {
            for (int p = it[2]; p < it[3]; ++p) {
              if (t.get(p).is("?")) {
                parameterColumns.add(null);
              }
            }
          }
          rows.append(n == 0 ? "" : ", ")
              .append("CAST(").append(text).append(" AS ").append(target.get(n).castType)
              .append(')');
        }
        rows.append(')');
        firstRow = false;
        if (i < t.size() && t.get(i).is(",")) {
          ++i;
          continue;
        }
        break;
      }
      if (i < t.size()) {
        throw new IllegalArgumentException("unexpected text after VALUES: " + sql.substring(t.get(i).start));
      }
      source = rows.toString();
    } else if (t.get(i).is("SELECT") || t.get(i).is("(") || t.get(i).is("WITH")) {
      source = sql.substring(t.get(i).start);
      for (int p = i; p < t.size(); ++p) {
        if (t.get(p).is("?")) {
          parameterColumns.add(null);
        }
      }
    } else {
      throw new IllegalArgumentException("UPSERT needs VALUES or SELECT, not " + t.get(i).text);
    }

    List<String> targetNames = new ArrayList<>();
    for (Column c : target) {
      targetNames.add(c.name);
    }
    StringBuilder out = new StringBuilder();
    boolean merge = !keys.isEmpty() && targetNames.containsAll(keys);
    if (!merge) {
      out.append("INSERT INTO ").append(qualified).append(" (").append(list(targetNames, ""))
          .append(") ").append(source);
    } else {
      out.append("MERGE INTO ").append(qualified).append(" USING (").append(source)
          .append(") AS UPSERT_SOURCE (").append(list(targetNames, "")).append(") ON ");
      for (int k = 0; k < keys.size(); ++k) {
        out.append(k == 0 ? "" : " AND ").append(qualified).append('.').append(quote(keys.get(k)))
            .append(" = UPSERT_SOURCE.").append(quote(keys.get(k)));
      }
      StringBuilder set = new StringBuilder();
      for (String c : targetNames) {
        if (!keys.contains(c)) {
          set.append(set.length() == 0 ? "" : ", ").append(quote(c)).append(" = UPSERT_SOURCE.")
              .append(quote(c));
        }
      }
      if (set.length() > 0) {
        out.append(" WHEN MATCHED THEN UPDATE SET ").append(set);
      }
      out.append(" WHEN NOT MATCHED THEN INSERT (").append(list(targetNames, ""))
          .append(") VALUES (").append(list(targetNames, "UPSERT_SOURCE.")).append(')');
    }
    return new Result(out.toString(), effectiveSchema, table,
        Collections.unmodifiableList(parameterColumns));
  }

  private static String list(List<String> names, String prefix) {
    StringBuilder b = new StringBuilder();
    for (String n : names) {
      b.append(b.length() == 0 ? "" : ", ").append(prefix).append(quote(n));
    }
    return b.toString();
  }

  static String quote(String identifier) {
    return '"' + identifier.replace("\"", "\"\"") + '"';
  }

  private static Column find(List<Column> columns, String name, String table) {
    for (Column c : columns) {
      if (c.name.equals(name)) {
        return c;
      }
    }
    throw new IllegalArgumentException("column " + name + " not found in " + table);
  }

  private static String name(List<Token> t, int i) {
    if (i >= t.size() || !t.get(i).word) {
      throw new IllegalArgumentException("a name is missing in the UPSERT statement");
    }
    return t.get(i).text;
  }

  private static void expect(List<Token> t, int i, String symbol) {
    if (i >= t.size() || !t.get(i).is(symbol)) {
      throw new IllegalArgumentException("expected " + symbol + " in the UPSERT statement");
    }
  }

  private static List<Column> columns(DatabaseMetaData meta, String schema, String table)
      throws SQLException {
    List<Column> out = new ArrayList<>();
    try (ResultSet rs = meta.getColumns(null, schema, table, null)) {
      while (rs.next()) {
        String typeName = rs.getString("TYPE_NAME");
        int size = rs.getInt("COLUMN_SIZE");
        int digits = rs.getInt("DECIMAL_DIGITS");
        out.add(new Column(rs.getString("COLUMN_NAME"), castType(typeName, size, digits)));
      }
    }
    return out;
  }

  private static String castType(String typeName, int size, int digits) {
    String t = typeName.toUpperCase(Locale.ROOT);
    switch (t) {
      case "CHARACTER": case "CHAR": case "CHARACTER VARYING": case "VARCHAR":
      case "BINARY": case "BINARY VARYING": case "VARBINARY":
        return t + "(" + Math.max(size, 1) + ")";
      case "NUMERIC": case "DECIMAL":
        return t + "(" + size + "," + digits + ")";
      case "TIME": case "TIMESTAMP":
        return t + "(" + digits + ")";
      default:
        return t;
    }
  }

  private static List<String> primaryKey(DatabaseMetaData meta, String schema, String table)
      throws SQLException {
    List<String> keys = new ArrayList<>();
    try (ResultSet rs = meta.getPrimaryKeys(null, schema, table)) {
      while (rs.next()) {
        keys.add(rs.getString("COLUMN_NAME"));
      }
    }
    return keys;
  }

  private static List<Token> tokenize(String sql) {
    List<Token> out = new ArrayList<>();
    int n = sql.length();
    int i = 0;
    while (i < n) {
      char c = sql.charAt(i);
      if (Character.isWhitespace(c)) {
        ++i;
      } else if (c == '-' && i + 1 < n && sql.charAt(i + 1) == '-') {
        while (i < n && sql.charAt(i) != '\n') {
          ++i;
        }
      } else if (c == '/' && i + 1 < n && sql.charAt(i + 1) == '*') {
        int close = sql.indexOf("*/", i + 2);
        i = close < 0 ? n : close + 2;
      } else if (c == '\'' || c == '"') {
        int start = i++;
        StringBuilder b = new StringBuilder();
        while (i < n) {
          if (sql.charAt(i) == c) {
            if (i + 1 < n && sql.charAt(i + 1) == c) {
              b.append(c);
              i += 2;
              continue;
            }
            break;
          }
          b.append(sql.charAt(i++));
        }
        if (i >= n) {
          throw new IllegalArgumentException("unterminated quote in the statement");
        }
        ++i;
        out.add(new Token(c == '"' ? b.toString() : sql.substring(start, i), c == '"', c == '"',
            start, i));
      } else if (Character.isLetter(c) || c == '_') {
        int start = i;
        while (i < n && (Character.isLetterOrDigit(sql.charAt(i)) || sql.charAt(i) == '_'
            || sql.charAt(i) == '$')) {
          ++i;
        }
        out.add(new Token(sql.substring(start, i).toUpperCase(Locale.ROOT), true, false, start, i));
      } else if (Character.isDigit(c)) {
        int start = i;
        while (i < n && (Character.isLetterOrDigit(sql.charAt(i)) || sql.charAt(i) == '.')) {
          ++i;
        }
        out.add(new Token(sql.substring(start, i), false, false, start, i));
      } else {
        out.add(new Token(String.valueOf(c), false, false, i, i + 1));
        ++i;
      }
    }
    return out;
  }
}
