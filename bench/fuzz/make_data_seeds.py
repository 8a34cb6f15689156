#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the seed files of the data reader fuzz targets: seeds-csv/, seeds-dbf/, seeds-xlsx/.
import os
import struct
import zipfile

here = os.path.dirname(os.path.abspath(__file__))


def out(kind, name, data):
    folder = os.path.join(here, "seeds-" + kind)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# CSV: separators, quoting, line breaks, code pages.
out("csv", "comma.csv", b'Name,City,Note\r\n"Kim ""J""","Seoul\r\nGangnam",x\r\nLee,,\r\n')
out("csv", "bom.csv", b"\xef\xbb\xbfName;City\n\xed\x99\x8d;\xeb\xb6\x80\n")
out("csv", "cp949.csv", "Name\tCity\n김\t서울\n".encode("cp949"))
out("csv", "short.csv", b"A,B,C\n1\n2,3,4,\n")


def dbf(fields, records, deleted=(), ldid=0x4E):
    header_len = 32 + 32 * len(fields) + 1
    record_len = 1 + sum(w for _, _, w, _ in fields)
    head = struct.pack("<BBBBIHH20x", 3, 124, 1, 1, len(records), header_len, record_len)
    head = head[:29] + bytes([ldid]) + head[30:]
    desc = b""
    for name, kind, width, dec in fields:
        desc += name.encode().ljust(11, b"\0") + kind.encode() + b"\0" * 4 + bytes([width, dec]) + b"\0" * 14
    body = b""
    for i, rec in enumerate(records):
        body += b"*" if i in deleted else b" "
        for (name, kind, width, dec), value in zip(fields, rec):
            body += value.rjust(width) if kind == "N" else value.ljust(width)
    return head + desc + b"\r" + body + b"\x1a"


fields = [("NAME", "C", 10, 0), ("AGE", "N", 3, 0), ("RATE", "N", 6, 2), ("BIRTH", "D", 8, 0), ("VIP", "L", 1, 0)]
out("dbf", "people.dbf", dbf(fields, [["김철수".encode("cp949"), b"42", b"1.50", b"19810315", b"T"],
                                      [b"Gone", b"1", b"0", b"20000101", b"F"],
                                      [b"Lee", b"", b"", b"", b"?"]], deleted=(1,)))
out("dbf", "empty.dbf", dbf([("X", "C", 1, 0)], []))


def xlsx(name, sheet_xml, shared=("Name", "Age")):
    from io import BytesIO
    buf = BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/workbook.xml", '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                   'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
                   '<sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                   'relationships"><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
        z.writestr("xl/sharedStrings.xml", "<sst>" + "".join("<si><t>%s</t></si>" % s for s in shared) + "</sst>")
        z.writestr("xl/styles.xml", '<styleSheet><numFmts><numFmt numFmtId="164" formatCode="yyyy-mm-dd"/></numFmts>'
                   '<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>')
        z.writestr("xl/worksheets/sheet1.xml", sheet_xml)
    out("xlsx", name, buf.getvalue())


xlsx("plain.xlsx", '<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
     '<row r="2"><c r="A2" t="inlineStr"><is><t>Kim &amp; Lee</t></is></c><c r="B2"><v>42</v></c></row>'
     '<row r="4"><c r="A4" t="b"><v>1</v></c><c r="B4" s="1"><v>45000.5</v></c></row></sheetData></worksheet>')
xlsx("prefixed.xlsx", '<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>'
     '<x:row><x:c t="s"><x:v>0</x:v></x:c></x:row><x:row><x:c t="str"><x:f>A1</x:f><x:v>v</x:v></x:c></x:row>'
     '</x:sheetData></x:worksheet>')


# dBase tables with memo files: four bytes give the table's length, the memo file follows
# (dBase III blocks ended by 0x1A, and dBase IV blocks with their length).
def memo_pair(table, memo):
    return struct.pack("<I", len(table)) + table + memo


memo_fields = [("NAME", "C", 6, 0), ("NOTE", "M", 10, 0)]
memo_table = dbf(memo_fields, [[b"Kim", b"1"], [b"Lee", b"2"], [b"Park", b""]])
dbase3 = b"\0" * 512 + (b"first memo\x1a\x1a").ljust(512, b"\0") + (b"second\r\nmemo\x1a\x1a").ljust(512, b"\0")
dbase4 = bytearray(b"\0" * 512)
dbase4[20:22] = struct.pack("<H", 512)
dbase4 = bytes(dbase4)
for text in (b"first memo", "서울".encode("cp949")):
    dbase4 += (b"\xff\xff\x08\x00" + struct.pack("<I", len(text) + 8) + text).ljust(512, b"\0")
out("dbfmemo", "dbase3.bin", memo_pair(memo_table, dbase3))
out("dbfmemo", "dbase4.bin", memo_pair(memo_table, dbase4))
out("dbfmemo", "nomemo.bin", struct.pack("<I", 0xFFFFFFFF) + memo_table)
# Paradox seeds (seeds-paradox/) are tables written by pxlib with a memo field and their
# .mb files, in the same four-byte-length form.
