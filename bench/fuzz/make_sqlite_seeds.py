#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes SQLite files not of the own format into bench/fuzz/seeds-sqlite/ for the foreign
SQLite reader: plain tables, a view, a view that never ends, a generated column of a large
blob, a column name with brackets, many tables."""
import os
import sqlite3

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds-sqlite")
os.makedirs(here, exist_ok=True)


def make(name, statements):
    path = os.path.join(here, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 512")
    for s in statements:
        db.execute(s)
    db.commit()
    db.execute("VACUUM")
    db.close()


make("people.mdb", ["CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(30), born DATE, paid CURRENCY, ok BOOLEAN)",
                    "INSERT INTO people VALUES (1, 'Ada', '1815-12-10', 12.5, 1)",
                    "INSERT INTO people VALUES (2, 'Grace', '1906-12-09', NULL, 0)",
                    "CREATE TABLE TB_GROUP (Group_No INTEGER PRIMARY KEY, Group_Name TEXT)",
                    "INSERT INTO TB_GROUP VALUES (1, 'friends')"])
make("view.mdb", ["CREATE TABLE t (a TEXT, b INTEGER)", "INSERT INTO t VALUES ('x', 1)",
                  "CREATE VIEW v AS SELECT a, b * 2 AS c FROM t"])
make("endless-view.mdb", ["CREATE TABLE t (a TEXT)",
                          "CREATE VIEW v AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c"])
make("zeroblob.mdb", ["CREATE TABLE t (a INTEGER, b BLOB GENERATED ALWAYS AS (zeroblob(a)) VIRTUAL)",
                      "INSERT INTO t (a) VALUES (10)", "INSERT INTO t (a) VALUES (1000000000)"])
make("bracket-names.mdb", ["CREATE TABLE t (\"x] TEXT, [injected] INTEGER, [z\" TEXT, \"b]]\" TEXT, \"\" TEXT)",
                           "INSERT INTO t VALUES ('one', 'two', 'three')"])
make("many-tables.mdb", ["CREATE TABLE t%d (a)" % i for i in range(60)])
print("sqlite seeds written")
