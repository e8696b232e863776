package varav.e2e;

import java.io.IOException;
import java.io.Writer;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.lang.reflect.Proxy;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

import org.apache.calcite.avatica.Meta;
import org.apache.calcite.avatica.remote.Service;
import org.apache.calcite.avatica.remote.TypedValue;
import org.apache.calcite.avatica.standalone.shaded.javax.servlet.ServletException;
import org.apache.calcite.avatica.standalone.shaded.javax.servlet.http.HttpServletRequest;
import org.apache.calcite.avatica.standalone.shaded.javax.servlet.http.HttpServletResponse;
import org.eclipse.jetty.server.Request;
import org.eclipse.jetty.server.handler.HandlerWrapper;

/**
 * Writes one JSON line per request the server received, so that tests can see what a client
 * sent: the Avatica request kind, connection and statement ids, SQL, fetch sizes, parameter
 * types and values, and the HTTP headers with every credential value replaced. A request that
 * never reached Avatica (refused by authentication) is written with kind "http" and its status.
 */
final class RequestLog {
  private static final Map<String, String> KINDS = new HashMap<>();

  static {
    String[][] kinds = {
        {"CatalogsRequest", "getCatalogs"}, {"SchemasRequest", "getSchemas"},
        {"TablesRequest", "getTables"}, {"TableTypesRequest", "getTableTypes"},
        {"TypeInfoRequest", "getTypeInfo"}, {"ColumnsRequest", "getColumns"},
        {"PrepareRequest", "prepare"}, {"ExecuteRequest", "execute"},
        {"PrepareAndExecuteRequest", "prepareAndExecute"}, {"SyncResultsRequest", "syncResults"},
        {"FetchRequest", "fetch"}, {"CreateStatementRequest", "createStatement"},
        {"CloseStatementRequest", "closeStatement"}, {"OpenConnectionRequest", "openConnection"},
        {"CloseConnectionRequest", "closeConnection"}, {"ConnectionSyncRequest", "connectionSync"},
        {"DatabasePropertyRequest", "databaseProperties"}, {"CommitRequest", "commit"},
        {"RollbackRequest", "rollback"}, {"PrepareAndExecuteBatchRequest", "prepareAndExecuteBatch"},
        {"ExecuteBatchRequest", "executeBatch"},
    };
    for (String[] k : kinds) {
      KINDS.put(k[0], k[1]);
    }
  }

  /** The HTTP side of the request being handled on this thread. */
  private static final class Exchange {
    final Map<String, Object> headers;
    final String method;
    final String path;
    boolean logged;

    Exchange(Map<String, Object> headers, String method, String path) {
      this.headers = headers;
      this.method = method;
      this.path = path;
    }
  }

  private final Path file;
  private final ThreadLocal<Exchange> current = new ThreadLocal<>();

  RequestLog(Path file) throws IOException {
    this.file = file;
    Files.write(file, new byte[0]);
  }

  /** The service seen through the log: every request is written before it runs. */
  Service wrap(Service service) {
    return (Service) Proxy.newProxyInstance(Service.class.getClassLoader(),
        new Class<?>[] {Service.class}, (proxy, method, args) -> {
          if (method.getName().equals("apply") && args != null && args.length == 1) {
            logRequest(args[0]);
          }
          try {
            return method.invoke(service, args);
          } catch (InvocationTargetException e) {
            throw e.getCause();
          }
        });
  }

  /** A Jetty handler in front of everything else, which captures the HTTP headers. */
  HandlerWrapper httpCapture() {
    return new HandlerWrapper() {
      @Override public void handle(String target, Request baseRequest, HttpServletRequest request,
          HttpServletResponse response) throws IOException, ServletException {
        Exchange ex = new Exchange(headers(baseRequest), baseRequest.getMethod(),
            baseRequest.getRequestURI());
        current.set(ex);
        try {
          super.handle(target, baseRequest, request, response);
        } finally {
          current.remove();
          if (!ex.logged) {
            Map<String, Object> line = new LinkedHashMap<>();
            line.put("kind", "http");
            line.put("status", response.getStatus());
            line.put("method", ex.method);
            line.put("path", ex.path);
            line.put("headers", ex.headers);
            write(line);
          }
        }
      }
    };
  }

  private static Map<String, Object> headers(Request r) {
    Map<String, Object> out = new LinkedHashMap<>();
    Enumeration<String> names = r.getHeaderNames();
    while (names.hasMoreElements()) {
      String name = names.nextElement();
      out.put(name, redactHeader(name, r.getHeader(name)));
    }
    return out;
  }

  /** Header values that carry credentials keep only their scheme. */
  static String redactHeader(String name, String value) {
    String n = name.toLowerCase(Locale.ROOT);
    if (n.equals("authorization") || n.equals("proxy-authorization")) {
      int space = value.indexOf(' ');
      return (space > 0 ? value.substring(0, space) + " " : "") + "[redacted]";
    }
    if (n.equals("cookie") || n.equals("set-cookie")) {
      return "[redacted]";
    }
    if (n.equals("request")) {
      // The older JSON clients carry the whole request in this header.
      return value.replaceAll("(?i)(\"password\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\"", "$1\"[redacted]\"");
    }
    return value;
  }

  private void logRequest(Object request) {
    Map<String, Object> line = new LinkedHashMap<>();
    String simple = request.getClass().getSimpleName();
    line.put("kind", KINDS.getOrDefault(simple, simple));
    for (Field f : request.getClass().getFields()) {
      if (Modifier.isStatic(f.getModifiers())) {
        continue;
      }
      Object v;
      try {
        v = f.get(request);
      } catch (IllegalAccessException e) {
        continue;
      }
      if (v instanceof Meta.StatementHandle) {
        Meta.StatementHandle h = (Meta.StatementHandle) v;
        line.put("connectionId", h.connectionId);
        line.put("statementId", h.id);
      } else if (f.getName().equals("parameterValues")) {
        line.put("parameters", render(v, f.getName(), 0));
      } else if (f.getName().equals("fetchMaxRowCount") || f.getName().equals("frameMaxSize")) {
        line.put("fetchSize", v);
        line.put(f.getName(), v);
      } else {
        line.put(f.getName(), render(v, f.getName(), 0));
      }
    }
    Exchange ex = current.get();
    if (ex != null) {
      ex.logged = true;
      line.put("headers", ex.headers);
    }
    write(line);
  }

  /** A value as JSON-ready data; values under a key that names a password are replaced. */
  private static Object render(Object v, String key, int depth) {
    if (key != null && key.toLowerCase(Locale.ROOT).contains("password") && v != null) {
      return "[redacted]";
    }
    if (v == null || v instanceof String || v instanceof Number || v instanceof Boolean) {
      return v;
    }
    if (v instanceof Enum) {
      return ((Enum<?>) v).name();
    }
    if (depth > 4) {
      return String.valueOf(v);
    }
    if (v instanceof TypedValue) {
      TypedValue t = (TypedValue) v;
      Map<String, Object> m = new LinkedHashMap<>();
      m.put("type", t.type == null ? null : t.type.name());
      m.put("value", render(t.value, null, depth + 1));
      return m;
    }
    if (v instanceof List) {
      List<Object> out = new ArrayList<>();
      for (Object o : (List<?>) v) {
        out.add(render(o, null, depth + 1));
      }
      return out;
    }
    if (v instanceof Map) {
      Map<String, Object> out = new LinkedHashMap<>();
      for (Map.Entry<?, ?> e : ((Map<?, ?>) v).entrySet()) {
        String k = String.valueOf(e.getKey());
        out.put(k, render(e.getValue(), k, depth + 1));
      }
      return out;
    }
    if (v instanceof byte[]) {
      return java.util.Base64.getEncoder().encodeToString((byte[]) v);
    }
    return String.valueOf(v);
  }

  private synchronized void write(Map<String, Object> line) {
    line.put("time", System.currentTimeMillis());
    StringBuilder b = new StringBuilder();
    json(b, line);
    b.append('\n');
    try (Writer w = Files.newBufferedWriter(file, StandardCharsets.UTF_8,
        StandardOpenOption.APPEND, StandardOpenOption.CREATE)) {
      w.write(b.toString());
    } catch (IOException e) {
      System.err.println("request log: " + e);
    }
  }

  private static void json(StringBuilder b, Object v) {
    if (v == null) {
      b.append("null");
    } else if (v instanceof Number || v instanceof Boolean) {
      b.append(v);
    } else if (v instanceof Map) {
      b.append('{');
      boolean first = true;
      for (Map.Entry<?, ?> e : ((Map<?, ?>) v).entrySet()) {
        b.append(first ? "" : ",");
        first = false;
        string(b, String.valueOf(e.getKey()));
        b.append(':');
        json(b, e.getValue());
      }
      b.append('}');
    } else if (v instanceof List) {
      b.append('[');
      boolean first = true;
      for (Object o : (List<?>) v) {
        b.append(first ? "" : ",");
        first = false;
        json(b, o);
      }
      b.append(']');
    } else {
      string(b, String.valueOf(v));
    }
  }

  private static void string(StringBuilder b, String s) {
    b.append('"');
    for (int i = 0; i < s.length(); ++i) {
      char c = s.charAt(i);
      switch (c) {
        case '"': b.append("\\\""); break;
        case '\\': b.append("\\\\"); break;
        case '\n': b.append("\\n"); break;
        case '\r': b.append("\\r"); break;
        case '\t': b.append("\\t"); break;
        default:
          if (c < 0x20) {
            b.append(String.format("\\u%04x", (int) c));
          } else {
            b.append(c);
          }
      }
    }
    b.append('"');
  }
}
