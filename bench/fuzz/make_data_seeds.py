#!/usr/bin/python3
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


# Delimited text in other encodings and separators (the CSV target reads them all).
out("csv", "utf16le.txt", "\ufeffName\tCity\r\n김철수\t東京 😀\r\n".encode("utf-16-le"))
out("csv", "utf16be.csv", "\ufeffName;City\r\nFrançois;Zürich\r\n".encode("utf-16-be"))
out("csv", "nobom16.csv", "Name,City\r\nKim,Seoul\r\n".encode("utf-16-le"))
out("csv", "sep.csv", "sep=;\r\nName;City\r\nFrançois;Zürich\r\n".encode("cp1252"))
out("csv", "pipe.csv", "Name|City\r\n山田|東京\r\n".encode("cp932"))

# vCards: 2.1 with quoted-printable and charsets, 3.0 folded, 4.0, an agent inside a card.
out("vcard", "v21.vcf", b"BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=EA=B9=80;=EC=B2=A0=\r\n=EC=88=98;;;\r\n"
    b"TEL;CELL;VOICE:010\r\nADR;HOME:;;Street;City;;123;Country\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nEND:VCARD\r\n")
out("vcard", "v30.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:François\r\n  Dupont\r\nN:Dupont;François;;;\r\n"
    "ORG:ACME\\, Inc.;Sales\r\nEMAIL;TYPE=INTERNET,PREF:a@b.c\r\nNOTE:one\\ntwo\r\nEND:VCARD\r\n".encode())
out("vcard", "v40.vcf", b"BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Kim\r\nTEL;VALUE=uri;TYPE=\"voice,home\":tel:+1-555\r\n"
    b"ADR;TYPE=work;PREF=1:;;1 Main;Town;;99;Land\r\nPHOTO;ENCODING=b:QUJD\r\nEND:VCARD\r\n")
out("vcard", "sjis.vcf", b"BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=SHIFT_JIS:" + "山田;太郎".encode("cp932") + b"\r\nEND:VCARD\r\n")
out("vcard", "utf16.vcf", "\ufeffBEGIN:VCARD\r\nFN:김\r\nEND:VCARD\r\n".encode("utf-16-le"))


def ods(content):
    import io
    b = io.BytesIO()
    with zipfile.ZipFile(b, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", content)
    return b.getvalue()


NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')
out("ods", "sheets.ods", ods(
    '<?xml version="1.0" encoding="UTF-8"?><office:document-content ' + NS + '><office:body><office:spreadsheet>'
    '<table:table table:name="Members"><table:table-column table:number-columns-repeated="4"/>'
    '<table:table-row><table:table-cell office:value-type="string"><text:p>Name</text:p></table:table-cell>'
    '<table:table-cell office:value-type="string"><text:p>Age</text:p></table:table-cell>'
    '<table:table-cell office:value-type="string"><text:p>Born</text:p></table:table-cell>'
    '<table:table-cell office:value-type="string"><text:p>Ok</text:p></table:table-cell></table:table-row>'
    '<table:table-row table:number-rows-repeated="2"><table:table-cell office:value-type="string"><text:p>김 &amp; 😀</text:p>'
    '<text:p>second</text:p></table:table-cell><table:table-cell office:value-type="float" office:value="42.5"/>'
    '<table:table-cell office:value-type="date" office:date-value="2024-01-05T10:30:00"/>'
    '<table:table-cell office:value-type="boolean" office:boolean-value="true"/></table:table-row>'
    '<table:table-row table:number-rows-repeated="1048000"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>'
    '</table:table><table:table table:name="Second"><table:table-header-rows><table:table-row>'
    '<table:table-cell office:value-type="string" office:string-value="X"/></table:table-row></table:table-header-rows>'
    '<table:table-row><table:covered-table-cell/><table:table-cell office:value-type="percentage" office:value="0.5"/></table:table-row>'
    '</table:table></office:spreadsheet></office:body></office:document-content>'))
