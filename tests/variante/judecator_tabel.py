"""Outside judges of the table readers, run by the tests through Debian's python3.

  fixtures DIR          writes the fixture workbooks and texts into DIR
  usi DIR               writes the cutting lists Doors.xlsx and Doors.csv into DIR
  xlsx FILE             the rows openpyxl reads from the first worksheet, as JSON
  csv FILE D Q DQ SP    the records csv.reader splits with that dialect, as JSON
  serial E1904 X...     openpyxl's dates of Excel serials, as JSON (null: out of range)
  cp1250                what the cp1250 codec makes of each byte, as JSON
"""

import csv
import datetime
import io
import json
import sys
import zipfile


def celula(v):
    """The reader's rule for one cell value, written again here."""
    if v is None:
        return ""
    if isinstance(v, bool):
        return "True" if v else "False"
    if isinstance(v, float):
        if v != v or v in (float("inf"), float("-inf")):
            return "0"
        t = ("%.4f" % v).rstrip("0").rstrip(".")
        return "0" if t in ("", "-0") else t
    if isinstance(v, int):
        return str(v)
    if isinstance(v, datetime.datetime):
        return v.strftime("%Y-%m-%d %H:%M:%S")
    if isinstance(v, datetime.date):
        return v.strftime("%Y-%m-%d")
    if isinstance(v, datetime.time):
        return v.strftime("%H:%M:%S")
    return str(v).strip()


def citeste_xlsx(cale):
    import openpyxl

    wb = openpyxl.load_workbook(cale, read_only=True, data_only=True)
    try:
        ws = wb.worksheets[0]
        randuri = []
        for rand in ws.iter_rows(values_only=True):
            celule = [celula(v) for v in rand]
            if not any(celule):
                continue
            while celule and not celule[-1]:
                celule.pop()
            randuri.append(celule)
        return randuri
    finally:
        wb.close()


def citeste_csv(cale, delim, quote, dublate, spatii):
    date = open(cale, "rb").read()
    for enc in ("utf-8-sig", "cp1250", "latin-1"):
        try:
            text = date.decode(enc)
            break
        except UnicodeDecodeError:
            pass
    r = csv.reader(io.StringIO(text, newline=""), delimiter=delim, quotechar=quote,
                   doublequote=dublate == "1", skipinitialspace=spatii == "1")
    return list(r)


CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>"""

RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

WB_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/>
</Relationships>"""

SIRURI = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>Shared</t></si><si><r><rPr><b/></rPr><t>bo</t></r><r><t xml:space="preserve">ld </t></r>
<rPh sb="0" eb="1"><t>ph</t></rPh></si><si><t>  padded  </t></si></sst>"""

STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy\\-mm\\-dd\\ hh:mm"/></numFmts>
<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="21"/></cellXfs>
</styleSheet>"""


def carte_manuala(cale, randuri_xml, date1904=False):
    wb = ("""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" """
          """xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">"""
          + ('<workbookPr date1904="1"/>' if date1904 else "")
          + '<sheets><sheet name="Foaie" sheetId="1" r:id="rId1"/></sheets></workbook>')
    foaie = ("""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>"""
             + randuri_xml + "</sheetData></worksheet>")
    with zipfile.ZipFile(cale, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", RELS)
        z.writestr("xl/workbook.xml", wb)
        z.writestr("xl/_rels/workbook.xml.rels", WB_RELS)
        z.writestr("xl/styles.xml", STYLES)
        z.writestr("xl/sharedStrings.xml", SIRURI)
        z.writestr("xl/worksheets/sheet1.xml", foaie)


def fixtures(d):
    import openpyxl

    # Several sheets, the second active; shared strings, dates, booleans, numbers.
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Usi"
    ws.append(["Nume", "L", "H", "Bucăți", "Culoare"])
    ws.append(["  Ușă mare ", 600, 800.5, 2, "alb"])
    ws.append(["Mică", 2.50000001, 0.00004, 1, None])
    ws.append([None, None, None, None, None])
    ws.append(["Data", datetime.datetime(2024, 3, 5, 14, 30, 15), datetime.date(2021, 1, 2),
               datetime.time(7, 8, 9), True])
    ws.append(["Mult", 12345678901234567890, -0.5, False, "=1+1"])
    ws["F7"] = "departe"
    a = wb.create_sheet("Alta")
    a.append(["nu", "aceasta"])
    wb.active = 1
    wb.save(d + "/foi.xlsx")

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["Name", "Qty"])
    for i in range(1, 40):
        ws.append(["P%d" % i, i % 5])
    wb.save(d + "/lista.xlsm")

    # Hand-made: cached formula results, inline strings, error cells, rows and
    # cells without references, styled dates.
    carte_manuala(d + "/manual.xlsx",
                  '<row r="1"><c r="A1" t="inlineStr"><is><t>Inline</t></is></c>'
                  '<c r="B1" t="inlineStr"><is><r><t>ru</t></r><r><t>ns</t></r>'
                  '<rPh sb="0" eb="1"><t>x</t></rPh></is></c>'
                  '<c r="C1" t="s"><v>0</v></c><c r="D1" t="s"><v>1</v></c>'
                  '<c r="E1" t="s"><v>2</v></c></row>'
                  '<row r="2"><c r="A2"><f>1+2</f><v>3</v></c><c r="B2"><f>NOW()</f></c>'
                  '<c r="C2" t="str"><f>"a"</f><v>ab</v></c><c r="D2" t="e"><v>#DIV/0!</v></c></row>'
                  '<row><c><v>1</v></c><c/><c><v>0042</v></c><c t="b"><v>0</v></c></row>'
                  '<row r="7"><c r="C7" s="1"><v>45000</v></c><c r="D7" s="2"><v>45000.25</v></c>'
                  '<c r="E7" s="3"><v>0.75</v></c><c r="F7" s="1"><v>59</v></c>'
                  '<c r="G7" s="1"><v>61</v></c></row>')
    carte_manuala(d + "/epoca1904.xlsx",
                  '<row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" s="1"><v>1000.5</v></c>'
                  '<c r="C1"><v>1000.5</v></c></row>', date1904=True)

    # Delimited texts.
    with open(d + "/drzwi_1250.csv", "wb") as f:
        f.write("Nazwa;Długość;Szerokość;Ilość;Uwagi\n"
                "Drzwi;600;800;2;\"prawe; szyba\"\n"
                "Szuflada;400,5;150;4;\n".encode("cp1250"))
    with open(d + "/bom.csv", "wb") as f:
        f.write(b"\xef\xbb\xbfNume,L\r\nA,1\r\n\r\n\"B, C\",\"2\"\"x\"\"\"\r\n")
    with open(d + "/tab.txt", "wb") as f:
        f.write(b"Nume\tL\tH\nA\t1\t2\nB\t3\t4\n")
    with open(d + "/spatii.csv", "wb") as f:
        f.write(b'a, "b, c", d\ne, f, g\n')
    with open(d + "/citat.csv", "wb") as f:
        f.write(b'"x;y";"line\nbreak";z\n"u";"v";"w"\n"open;quote\n')
    with open(d + "/latin.csv", "wb") as f:
        f.write(b"Nume;Pre\x81\n\xe9;1\n")


def usi(d):
    """The cutting lists of the part-list import tests."""
    import openpyxl

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["Name", "Length", "Width", "Qty", "Notes"])
    ws.append(["Door", 600, 2000, 2, "hinges left\nDOOR"])
    ws.append(["Shelf", 560.5, 300, 1, None])
    ws.append(["Side panel", 400, 2000, 4, "edge band"])
    wb.save(d + "/Doors.xlsx")
    # Sizes beyond what a typed value may hold, and a placement that would go
    # beyond it although each size is within.
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["Name", "Length", "Width", "Qty"])
    ws.append(["Door", 600, 400, 2])
    ws.append(["Huge", 1e300, 99999999999999999999, 2])
    ws.append(["Tall", 500, 2e9, 1])
    wb.save(d + "/Huge.xlsx")
    with open(d + "/Huge.csv", "wb") as f:
        f.write(b"Name;Length;Width;Qty\nDoor;600;400;2\nHuge;1e300;99999999999999999999;2\n"
                b"Tall;500;2e9;1\n")
    with open(d + "/Long.csv", "wb") as f:
        f.write(b"Name;Length;Width;Qty\nLong;900000000;10;3\n")
    with open(d + "/Doors.csv", "wb") as f:
        f.write("Nume;Lungime;Lăţime;Cantitate;Observaţii\n"
                "Uşă;600;2000;2;balamale\n"
                "Raft;560,5;300;1;\n".encode("cp1250"))


def main():
    fel = sys.argv[1]
    if fel == "fixtures":
        fixtures(sys.argv[2])
        return
    if fel == "usi":
        usi(sys.argv[2])
        return
    if fel == "xlsx":
        r = citeste_xlsx(sys.argv[2])
    elif fel == "csv":
        r = citeste_csv(*sys.argv[2:7])
    elif fel == "serial":
        from openpyxl.utils.datetime import from_excel, MAC_EPOCH, WINDOWS_EPOCH
        epoca = MAC_EPOCH if sys.argv[2] == "1" else WINDOWS_EPOCH
        r = []
        for v in sys.argv[3:]:
            try:
                r.append(celula(from_excel(float(v), epoca)))
            except (OverflowError, ValueError):
                r.append(None)
    elif fel == "cp1250":
        r = []
        for b in range(256):
            try:
                r.append(ord(bytes([b]).decode("cp1250")))
            except UnicodeDecodeError:
                r.append(None)
    else:
        raise SystemExit("unknown: " + fel)
    sys.stdout.write(json.dumps(r))


if __name__ == "__main__":
    main()
