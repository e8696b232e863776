-- ODBC-style SELECT statements as applications and reporting tools write them, one per line.
-- Every line that is not empty and does not start with "--" must parse.
SELECT * FROM orders
SELECT o.id, o.total FROM sales.orders o WHERE o.total > 100 ORDER BY o.total DESC
SELECT "Order ID", "Customer Name" FROM "Sales"."Orders" WHERE "Region" = 'West'
SELECT c.name, o.id FROM {oj customers c LEFT OUTER JOIN orders o ON c.id = o.customer_id}
SELECT c.name, o.id, i.sku FROM {oj customers c LEFT OUTER JOIN orders o ON c.id = o.customer_id} , items i WHERE i.order_id = o.id
SELECT a.x FROM a INNER JOIN b ON a.id = b.id LEFT JOIN c ON b.id = c.id RIGHT OUTER JOIN d ON c.id = d.id
SELECT a.x FROM a FULL OUTER JOIN b ON a.id = b.id
SELECT a.x, b.y FROM a CROSS JOIN b
SELECT {fn UCASE(name)}, {fn LCASE(name)}, {fn LENGTH(name)} FROM customers
SELECT {fn CONCAT(first_name, last_name)} AS full_name FROM people
SELECT {fn SUBSTRING(name, 1, 3)}, {fn LEFT(name, 2)}, {fn RIGHT(name, 2)} FROM people
SELECT {fn CURDATE()}, {fn CURTIME()}, {fn NOW()}
SELECT {fn TIMESTAMPADD(SQL_TSI_MONTH, 1, order_date)} FROM orders
SELECT {fn TIMESTAMPDIFF(SQL_TSI_DAY, order_date, ship_date)} FROM orders
SELECT {fn CONVERT(total, SQL_VARCHAR)} FROM orders
SELECT CONVERT(total, SQL_DECIMAL(10)) FROM orders
SELECT CAST(total AS SQL_DOUBLE), CAST(id AS VARCHAR(20)) FROM orders
SELECT EXTRACT(YEAR FROM order_date), EXTRACT(MONTH FROM order_date) FROM orders
SELECT * FROM orders WHERE order_date >= {d '2024-01-01'} AND order_time < {t '12:00:00'}
SELECT * FROM orders WHERE created_at BETWEEN {ts '2024-01-01 00:00:00'} AND {ts '2024-12-31 23:59:59.999'}
SELECT * FROM devices WHERE id = {guid '12345678-1234-1234-1234-123456789012'}
SELECT name FROM customers WHERE name LIKE 'A%' ESCAPE '\'
SELECT name FROM customers WHERE name NOT LIKE '%_x' ESCAPE '!'
SELECT name FROM customers WHERE region IN ('East', 'West') AND status NOT IN (1, 2, 3)
SELECT name FROM customers WHERE id IN (SELECT customer_id FROM orders WHERE total > 1000)
SELECT name FROM customers c WHERE EXISTS (SELECT 1 FROM orders o WHERE o.customer_id = c.id)
SELECT name FROM customers WHERE balance > ALL (SELECT total FROM orders)
SELECT name FROM customers WHERE balance = ANY (SELECT total FROM orders)
SELECT region, COUNT(*), SUM(total), AVG(total), MIN(total), MAX(total) FROM orders GROUP BY region HAVING COUNT(*) > 10
SELECT COUNT(DISTINCT customer_id) FROM orders
SELECT region FROM a UNION SELECT region FROM b
SELECT region FROM a UNION ALL SELECT region FROM b EXCEPT SELECT region FROM c
SELECT CASE status WHEN 1 THEN 'open' WHEN 2 THEN 'closed' ELSE 'unknown' END FROM orders
SELECT CASE WHEN total > 100 THEN 'big' WHEN total > 10 THEN 'medium' END AS size FROM orders
SELECT NULLIF(discount, 0), COALESCE(nickname, first_name, 'n/a') FROM people
SELECT TOP 10 name FROM customers ORDER BY name
SELECT name FROM customers ORDER BY name LIMIT 10
SELECT name FROM customers WHERE id = ? AND region = ?
SELECT * FROM (SELECT region, SUM(total) AS s FROM orders GROUP BY region) t (r, s) WHERE t.s > 0
SELECT -total, total * 1.5, total / 2, total - discount, name || ' ' || city FROM orders
SELECT 1.5E10, .25, 42, 'it''s' FROM orders
SELECT INTERVAL '1' DAY, INTERVAL '1-6' YEAR TO MONTH FROM orders
SELECT catalog1.schema1.table1.col1 FROM catalog1.schema1.table1
SELECT t.* FROM t WHERE NOT (a = 1 OR b IS NULL) AND c IS NOT NULL
SELECT [Order Details].[Unit Price] FROM [Order Details]
SELECT `weird``name` FROM `my table`
SELECT a FROM t WHERE b = 1 -- trailing line comment
SELECT a /* inline comment */ FROM t
SELECT USER, DAYNAME(order_date), {fn QUARTER(order_date)} FROM orders
SELECT * FROM t WHERE (a, b) = (1, 2)
