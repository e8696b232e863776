package varav.e2e;

import java.io.IOException;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.sql.Connection;
import java.sql.DriverManager;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.ArrayList;
import java.util.List;
import java.util.Properties;
import javax.servlet.ServletException;
import javax.servlet.http.HttpServletRequest;
import javax.servlet.http.HttpServletResponse;
import org.apache.calcite.avatica.remote.LocalService;
import org.apache.calcite.avatica.server.AvaticaHandler;
import org.eclipse.jetty.server.Request;
import org.eclipse.jetty.server.Server;
import org.eclipse.jetty.server.ServerConnector;
import org.eclipse.jetty.server.handler.HandlerWrapper;

/**
 * The Calcite 1.3 Avatica server of the end-to-end tests: Avatica 1.3's AvaticaHandler over
 * LocalService and a JdbcMeta with the Vidovev dialect, on a Jetty server listening on
 * 127.0.0.1 only (Avatica 1.3's HttpServer would listen on every interface).
 *
 * <p>Arguments: -u JDBC-URL [--user U --password P] [--init FILE]... [--port-file FILE]
 * [--lifetime SECONDS] [--request-log FILE]. The request log gets one line per HTTP request:
 * the method, the length of the body and the "request" header.
 */
public final class Calcite13Server {
  private Calcite13Server() {}

  public static void main(String[] args) throws Exception {
    String url = null;
    String user = null;
    String password = null;
    String portFile = null;
    String requestLog = null;
    long lifetime = 3600;
    List<String> inits = new ArrayList<>();
    for (int i = 0; i < args.length; i += 2) {
      String v = i + 1 < args.length ? args[i + 1] : null;
      switch (args[i]) {
        case "-u": url = v; break;
        case "--user": user = v; break;
        case "--password": password = v; break;
        case "--init": inits.add(v); break;
        case "--port-file": portFile = v; break;
        case "--lifetime": lifetime = Long.parseLong(v); break;
        case "--request-log": requestLog = v; break;
        default: throw new IllegalArgumentException("unknown option " + args[i]);
      }
    }
    Properties info = new Properties();
    if (user != null) {
      info.setProperty("user", user);
    }
    if (password != null) {
      info.setProperty("password", password);
    }
    // Held open for the life of the process so that an in-memory database keeps its tables.
    Connection seed = DriverManager.getConnection(url, info);
    for (String init : inits) {
      runScript(seed, Paths.get(init));
    }
    Vidovev13DialectMeta meta = new Vidovev13DialectMeta(url, info, seed);
    Server server = new Server();
    ServerConnector connector = new ServerConnector(server);
    connector.setHost("127.0.0.1");
    connector.setPort(0);
    server.addConnector(connector);
    AvaticaHandler avatica = new AvaticaHandler(new LocalService(meta));
    server.setHandler(requestLog == null ? avatica : new LoggingHandler(Paths.get(requestLog), avatica));
    server.start();
    if (portFile != null) {
      Path tmp = Paths.get(portFile + ".tmp");
      Files.write(tmp, String.valueOf(connector.getLocalPort()).getBytes(StandardCharsets.UTF_8));
      Files.move(tmp, Paths.get(portFile));
    }
    System.out.println("listening on 127.0.0.1:" + connector.getLocalPort());
    Thread.sleep(lifetime * 1000L);
    server.stop();
    System.exit(0);
  }

  /** Writes one line per request, then lets Avatica answer it. */
  private static final class LoggingHandler extends HandlerWrapper {
    private final Path file;

    LoggingHandler(Path file, AvaticaHandler avatica) {
      this.file = file;
      setHandler(avatica);
    }

    @Override public void handle(String target, Request baseRequest, HttpServletRequest request,
        HttpServletResponse response) throws IOException, ServletException {
      String header = request.getHeader("request");
      String line = request.getMethod() + " body=" + Math.max(0, request.getContentLength())
          + " request=" + (header == null ? "" : header) + "\n";
      synchronized (this) {
        try (Writer w = Files.newBufferedWriter(file, StandardCharsets.UTF_8, StandardOpenOption.CREATE,
            StandardOpenOption.APPEND)) {
          w.write(line);
        }
      }
      super.handle(target, baseRequest, request, response);
    }
  }

  /** Runs the statements of a script; each ends with a semicolon at the end of a line. */
  private static void runScript(Connection c, Path file) throws IOException, SQLException {
    List<String> statements = new ArrayList<>();
    StringBuilder current = new StringBuilder();
    for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
      String trimmed = line.trim();
      if (trimmed.isEmpty() || trimmed.startsWith("--")) {
        continue;
      }
      current.append(line).append('\n');
      if (trimmed.endsWith(";")) {
        String sql = current.toString().trim();
        statements.add(sql.substring(0, sql.length() - 1));
        current.setLength(0);
      }
    }
    if (current.toString().trim().length() > 0) {
      statements.add(current.toString().trim());
    }
    try (Statement s = c.createStatement()) {
      for (String sql : statements) {
        try {
          s.execute(sql);
        } catch (SQLException e) {
          throw new SQLException("seeding failed at: " + sql, e);
        }
      }
    }
    if (!c.getAutoCommit()) {
      c.commit();
    }
  }
}
