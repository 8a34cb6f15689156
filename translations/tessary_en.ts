<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Tessary</name>
    <message>
        <source>밀리미터(&amp;MM)</source>
        <translation>Millimetre(&amp;MM)</translation>
    </message>
    <message>
        <source>인치(&amp;Inch)</source>
        <translation>Inch(&amp;Inch)</translation>
    </message>
    <message>
        <source>도움말 인덱스</source>
        <translation>Help Index</translation>
    </message>
    <message>
        <source>1:1원격 고객지원</source>
        <translation>1:1 Remote Support</translation>
    </message>
    <message>
        <source>한국어</source>
        <translation>한국어 (Korean)</translation>
    </message>
    <message>
        <source>눈금자 단위(&amp;U)</source>
        <translation>Ruler Unit(&amp;U)</translation>
    </message>
    <message>
        <source>연속입력</source>
        <translation>Continuous input</translation>
    </message>
    <message>
        <source>존칭</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>귀하</source>
        <translation>Dear</translation>
    </message>
    <message>
        <source>발송구분</source>
        <translation>Dispatch kind</translation>
    </message>
    <message>
        <source>회사</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>우편번호 바코드 등록정보</source>
        <translation>Zip Barcode Property</translation>
    </message>
    <message>
        <source>내용:</source>
        <translation>Contents:</translation>
    </message>
    <message>
        <source>직접입력</source>
        <translation>Direct input</translation>
    </message>
    <message>
        <source>필드연결</source>
        <translation>Field link</translation>
    </message>
    <message>
        <source>필드:</source>
        <translation>Field:</translation>
    </message>
    <message>
        <source>배경색:</source>
        <translation>Background colour:</translation>
    </message>
    <message>
        <source>바코드 색:</source>
        <translation>Barcode colour:</translation>
    </message>
    <message>
        <source>배경화면 투명</source>
        <translation>Transparent background</translation>
    </message>
    <message>
        <source>2D 바코드 등록정보</source>
        <translation>2D Barcode Property</translation>
    </message>
    <message>
        <source>크기 자동맞춤:</source>
        <translation>Fit size automatically:</translation>
    </message>
</context>
</TS>
