<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>Tessary</name>
    <message>
        <source>New(&amp;N)...</source>
        <translation>새로 만들기(&amp;N)...</translation>
    </message>
    <message>
        <source>Starts a new design on a label sheet</source>
        <translation>라벨 용지에 새 디자인을 시작합니다</translation>
    </message>
    <message>
        <source>Open(&amp;O)...</source>
        <translation>열기(&amp;O)...</translation>
    </message>
    <message>
        <source>Opens a design or template file</source>
        <translation>디자인 또는 서식 파일을 엽니다</translation>
    </message>
    <message>
        <source>Close(&amp;C)</source>
        <translation>닫기(&amp;C)</translation>
    </message>
    <message>
        <source>Closes the design</source>
        <translation>디자인을 닫습니다</translation>
    </message>
    <message>
        <source>Save(&amp;S)</source>
        <translation>저장(&amp;S)</translation>
    </message>
    <message>
        <source>Saves the design</source>
        <translation>디자인을 저장합니다</translation>
    </message>
    <message>
        <source>Save as(&amp;A)...</source>
        <translation>다른 이름으로 저장(&amp;A)...</translation>
    </message>
    <message>
        <source>Saves the design under a new name</source>
        <translation>디자인을 새 이름으로 저장합니다</translation>
    </message>
    <message>
        <source>Set Printing Area...</source>
        <translation>인쇄 범위 설정...</translation>
    </message>
    <message>
        <source>Chooses the records, labels or sheets to print and the first label</source>
        <translation>인쇄할 레코드, 라벨 또는 용지와 첫 라벨을 고릅니다</translation>
    </message>
    <message>
        <source>Print Preview(&amp;V)</source>
        <translation>인쇄 미리보기(&amp;V)</translation>
    </message>
    <message>
        <source>Shows the printed pages</source>
        <translation>인쇄될 페이지를 보여 줍니다</translation>
    </message>
    <message>
        <source>Print(&amp;P)...</source>
        <translation>인쇄(&amp;P)...</translation>
    </message>
    <message>
        <source>Prints the labels</source>
        <translation>라벨을 인쇄합니다</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chooses the printer and its paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust Printer Margin</source>
        <translation>프린터 여백 조정</translation>
    </message>
    <message>
        <source>Corrects the printer's margins</source>
        <translation>프린터의 여백을 보정합니다</translation>
    </message>
    <message>
        <source>Landscape Paper</source>
        <translation>가로 용지</translation>
    </message>
    <message>
        <source>Turns the paper</source>
        <translation>용지 방향을 바꿉니다</translation>
    </message>
    <message>
        <source>Environment Options</source>
        <translation>환경 설정</translation>
    </message>
    <message>
        <source>Folders, start-up sheet and screen options</source>
        <translation>폴더, 시작 용지와 화면 설정</translation>
    </message>
    <message>
        <source>Change Clipart Path...</source>
        <translation>클립아트 경로 변경...</translation>
    </message>
    <message>
        <source>Chooses the clip-art folder</source>
        <translation>클립아트 폴더를 고릅니다</translation>
    </message>
    <message>
        <source>Wizard(&amp;W)...</source>
        <translation>마법사(&amp;W)...</translation>
    </message>
    <message>
        <source>The label wizard</source>
        <translation>라벨 마법사</translation>
    </message>
    <message>
        <source>Close(&amp;X)</source>
        <translation>닫기(&amp;X)</translation>
    </message>
    <message>
        <source>Ends the program</source>
        <translation>프로그램을 끝냅니다</translation>
    </message>
    <message>
        <source>Undo(&amp;U)</source>
        <translation>실행 취소(&amp;U)</translation>
    </message>
    <message>
        <source>Takes back the last change</source>
        <translation>마지막 변경을 취소합니다</translation>
    </message>
    <message>
        <source>Redo(&amp;R)</source>
        <translation>다시 실행(&amp;R)</translation>
    </message>
    <message>
        <source>Does again what was taken back</source>
        <translation>취소한 작업을 다시 실행합니다</translation>
    </message>
    <message>
        <source>Cut(&amp;T)</source>
        <translation>잘라내기(&amp;T)</translation>
    </message>
    <message>
        <source>Moves the selection to the clipboard</source>
        <translation>선택한 개체를 클립보드로 옮깁니다</translation>
    </message>
    <message>
        <source>Copy(&amp;C)</source>
        <translation>복사(&amp;C)</translation>
    </message>
    <message>
        <source>Copies the selection to the clipboard</source>
        <translation>선택한 개체를 클립보드에 복사합니다</translation>
    </message>
    <message>
        <source>Paste(&amp;P)</source>
        <translation>붙여넣기(&amp;P)</translation>
    </message>
    <message>
        <source>Adds the clipboard's objects to the design</source>
        <translation>클립보드의 개체를 디자인에 추가합니다</translation>
    </message>
    <message>
        <source>Delete(&amp;D)</source>
        <translation>삭제(&amp;D)</translation>
    </message>
    <message>
        <source>Deletes the selection</source>
        <translation>선택한 개체를 삭제합니다</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>모두 선택</translation>
    </message>
    <message>
        <source>Selects every object</source>
        <translation>모든 개체를 선택합니다</translation>
    </message>
    <message>
        <source>Preperty(&amp;G)...</source>
        <translation>속성(&amp;G)...</translation>
    </message>
    <message>
        <source>Edits the first selected object; the others take its style</source>
        <translation>첫 번째 선택 개체를 편집하고, 나머지 개체는 그 스타일을 따릅니다</translation>
    </message>
    <message>
        <source>Modify character string</source>
        <translation>문자열 수정</translation>
    </message>
    <message>
        <source>Edits the text of the label in place</source>
        <translation>라벨의 문자열을 그 자리에서 편집합니다</translation>
    </message>
    <message>
        <source>Save Clip File...</source>
        <translation>클립 파일 저장...</translation>
    </message>
    <message>
        <source>Saves the selection as a clip file</source>
        <translation>선택한 개체를 클립 파일로 저장합니다</translation>
    </message>
    <message>
        <source>Open Clip File...</source>
        <translation>클립 파일 열기...</translation>
    </message>
    <message>
        <source>Adds the objects of a clip file to the design</source>
        <translation>클립 파일의 개체를 디자인에 추가합니다</translation>
    </message>
    <message>
        <source>Basic Toolbar(&amp;B)</source>
        <translation>기본 도구 모음(&amp;B)</translation>
    </message>
    <message>
        <source>Shows or hides the basic toolbar</source>
        <translation>기본 도구 모음을 보이거나 숨깁니다</translation>
    </message>
    <message>
        <source>Font Toolbar(&amp;F)</source>
        <translation>글꼴 도구 모음(&amp;F)</translation>
    </message>
    <message>
        <source>Shows or hides the font toolbar</source>
        <translation>글꼴 도구 모음을 보이거나 숨깁니다</translation>
    </message>
    <message>
        <source>Drawing Toolbar(&amp;D)</source>
        <translation>그리기 도구 모음(&amp;D)</translation>
    </message>
    <message>
        <source>Shows or hides the drawing toolbar</source>
        <translation>그리기 도구 모음을 보이거나 숨깁니다</translation>
    </message>
    <message>
        <source>Status Line(&amp;S)</source>
        <translation>상태 표시줄(&amp;S)</translation>
    </message>
    <message>
        <source>Shows or hides the status line</source>
        <translation>상태 표시줄을 보이거나 숨깁니다</translation>
    </message>
    <message>
        <source>Ruler(&amp;R)</source>
        <translation>눈금자(&amp;R)</translation>
    </message>
    <message>
        <source>Shows or hides the rulers</source>
        <translation>눈금자를 보이거나 숨깁니다</translation>
    </message>
    <message>
        <source>Data Window</source>
        <translation>데이터 창</translation>
    </message>
    <message>
        <source>Shows or hides the records of the open data file</source>
        <translation>열린 데이터 파일의 레코드를 보이거나 숨깁니다</translation>
    </message>
    <message>
        <source>Object Position and Aligntment Window</source>
        <translation>개체 위치 및 정렬 창</translation>
    </message>
    <message>
        <source>Shows or hides the position and alignment window</source>
        <translation>위치 및 정렬 창을 보이거나 숨깁니다</translation>
    </message>
    <message>
        <source>Rulers and positions in millimetres</source>
        <translation>눈금자와 위치를 밀리미터로</translation>
    </message>
    <message>
        <source>Rulers and positions in inches</source>
        <translation>눈금자와 위치를 인치로</translation>
    </message>
    <message>
        <source>Millimeter(&amp;MM)</source>
        <translation>밀리미터(&amp;MM)</translation>
    </message>
    <message>
        <source>Inch(&amp;Inch)</source>
        <translation>인치(&amp;Inch)</translation>
    </message>
    <message>
        <source>Zoom Minus(-30%)</source>
        <translation>축소(-30%)</translation>
    </message>
    <message>
        <source>Shows the label 30 % smaller</source>
        <translation>라벨을 30 % 작게 보여 줍니다</translation>
    </message>
    <message>
        <source>Zoom Plus(+30%)</source>
        <translation>확대(+30%)</translation>
    </message>
    <message>
        <source>Shows the label 30 % larger</source>
        <translation>라벨을 30 % 크게 보여 줍니다</translation>
    </message>
    <message>
        <source>Zoom Real(100%)</source>
        <translation>실제 크기(100%)</translation>
    </message>
    <message>
        <source>Shows the label at its real size</source>
        <translation>라벨을 실제 크기로 보여 줍니다</translation>
    </message>
    <message>
        <source>Fit Label</source>
        <translation>라벨에 맞춤</translation>
    </message>
    <message>
        <source>Shows the label as large as the window allows</source>
        <translation>라벨을 창에 맞게 크게 보여 줍니다</translation>
    </message>
    <message>
        <source>Select Object</source>
        <translation>개체 선택</translation>
    </message>
    <message>
        <source>Selects and moves objects</source>
        <translation>개체를 선택하고 옮깁니다</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>라벨</translation>
    </message>
    <message>
        <source>Draws a text label</source>
        <translation>문자열 라벨을 그립니다</translation>
    </message>
    <message>
        <source>Draws a memo</source>
        <translation>메모를 그립니다</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>선</translation>
    </message>
    <message>
        <source>Draws a line</source>
        <translation>선을 그립니다</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>화살표</translation>
    </message>
    <message>
        <source>Draws an arrow</source>
        <translation>화살표를 그립니다</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>사각형</translation>
    </message>
    <message>
        <source>Draws a rectangle</source>
        <translation>사각형을 그립니다</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>원</translation>
    </message>
    <message>
        <source>Draws an ellipse</source>
        <translation>타원을 그립니다</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>바코드</translation>
    </message>
    <message>
        <source>Draws a barcode</source>
        <translation>바코드를 그립니다</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>데이터</translation>
    </message>
    <message>
        <source>Draws a field showing a column of the open data file</source>
        <translation>열린 데이터 파일의 열을 보여 주는 필드를 그립니다</translation>
    </message>
    <message>
        <source>Wordart</source>
        <translation>워드아트</translation>
    </message>
    <message>
        <source>Draws word art</source>
        <translation>워드아트를 그립니다</translation>
    </message>
    <message>
        <source>Clipart</source>
        <translation>클립아트</translation>
    </message>
    <message>
        <source>Places clip art</source>
        <translation>클립아트를 넣습니다</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>이미지</translation>
    </message>
    <message>
        <source>Places a picture</source>
        <translation>그림을 넣습니다</translation>
    </message>
    <message>
        <source>Zip Barcode</source>
        <translation>우편번호 바코드</translation>
    </message>
    <message>
        <source>Draws a postal barcode</source>
        <translation>우편번호 바코드를 그립니다</translation>
    </message>
    <message>
        <source>UDF Label</source>
        <translation>일련번호 라벨</translation>
    </message>
    <message>
        <source>Draws a numbered label</source>
        <translation>일련번호 라벨을 그립니다</translation>
    </message>
    <message>
        <source>Round Rect</source>
        <translation>둥근 사각형</translation>
    </message>
    <message>
        <source>Draws a rounded rectangle</source>
        <translation>둥근 사각형을 그립니다</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>그라데이션</translation>
    </message>
    <message>
        <source>Draws a gradient rectangle</source>
        <translation>그라데이션 사각형을 그립니다</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>표</translation>
    </message>
    <message>
        <source>Draws a table</source>
        <translation>표를 그립니다</translation>
    </message>
    <message>
        <source>2D Barcode</source>
        <translation>2D 바코드</translation>
    </message>
    <message>
        <source>Draws a two-dimensional barcode</source>
        <translation>2D 바코드를 그립니다</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>연속</translation>
    </message>
    <message>
        <source>Keeps drawing the same kind of object</source>
        <translation>같은 종류의 개체를 계속 그립니다</translation>
    </message>
    <message>
        <source>Font(&amp;F)...</source>
        <translation>글꼴(&amp;F)...</translation>
    </message>
    <message>
        <source>Chooses the font of the first selected object</source>
        <translation>첫 번째 선택 개체의 글꼴을 고릅니다</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>굵게</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>기울임꼴</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>밑줄</translation>
    </message>
    <message>
        <source>Alignment Left</source>
        <translation>왼쪽 맞춤</translation>
    </message>
    <message>
        <source>Aligns the text to the left</source>
        <translation>문자열을 왼쪽에 맞춥니다</translation>
    </message>
    <message>
        <source>Alignment Center</source>
        <translation>가운데 맞춤</translation>
    </message>
    <message>
        <source>Centres the text</source>
        <translation>문자열을 가운데에 맞춥니다</translation>
    </message>
    <message>
        <source>Alignment Right</source>
        <translation>오른쪽 맞춤</translation>
    </message>
    <message>
        <source>Aligns the text to the right</source>
        <translation>문자열을 오른쪽에 맞춥니다</translation>
    </message>
    <message>
        <source>Alignment Top</source>
        <translation>위쪽 맞춤</translation>
    </message>
    <message>
        <source>Puts the text at the top</source>
        <translation>문자열을 위쪽에 놓습니다</translation>
    </message>
    <message>
        <source>Centres the text vertically</source>
        <translation>문자열을 세로 가운데에 놓습니다</translation>
    </message>
    <message>
        <source>Alignment Bottom</source>
        <translation>아래쪽 맞춤</translation>
    </message>
    <message>
        <source>Puts the text at the bottom</source>
        <translation>문자열을 아래쪽에 놓습니다</translation>
    </message>
    <message>
        <source>Increase Line Spacing</source>
        <translation>줄 간격 늘리기</translation>
    </message>
    <message>
        <source>Adds 0.5 mm between the lines</source>
        <translation>줄 사이를 0.5 mm 늘립니다</translation>
    </message>
    <message>
        <source>Decrease Line Spacing</source>
        <translation>줄 간격 줄이기</translation>
    </message>
    <message>
        <source>Takes 0.5 mm from between the lines</source>
        <translation>줄 사이를 0.5 mm 줄입니다</translation>
    </message>
    <message>
        <source>Auto Size</source>
        <translation>자동 크기</translation>
    </message>
    <message>
        <source>The height follows the text</source>
        <translation>높이가 문자열에 맞춰집니다</translation>
    </message>
    <message>
        <source>Font Color</source>
        <translation>글꼴 색</translation>
    </message>
    <message>
        <source>Colour of the text</source>
        <translation>문자열의 색</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>채우기 색</translation>
    </message>
    <message>
        <source>Colour of the fill or the text background</source>
        <translation>채우기 또는 문자열 배경의 색</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>선 색</translation>
    </message>
    <message>
        <source>Colour of the outline</source>
        <translation>윤곽선의 색</translation>
    </message>
    <message>
        <source>Bring to front</source>
        <translation>맨 앞으로</translation>
    </message>
    <message>
        <source>Puts the selection above the other objects</source>
        <translation>선택한 개체를 다른 개체 위로 올립니다</translation>
    </message>
    <message>
        <source>Send to back</source>
        <translation>맨 뒤로</translation>
    </message>
    <message>
        <source>Puts the selection below the other objects</source>
        <translation>선택한 개체를 다른 개체 아래로 내립니다</translation>
    </message>
    <message>
        <source>Bind Group</source>
        <translation>그룹 묶기</translation>
    </message>
    <message>
        <source>Makes the selected objects one group</source>
        <translation>선택한 개체를 한 그룹으로 묶습니다</translation>
    </message>
    <message>
        <source>Release Group</source>
        <translation>그룹 풀기</translation>
    </message>
    <message>
        <source>Dissolves the selected group</source>
        <translation>선택한 그룹을 풉니다</translation>
    </message>
    <message>
        <source>Horizontal Left</source>
        <translation>수평 왼쪽</translation>
    </message>
    <message>
        <source>Lines up the left edges</source>
        <translation>왼쪽 가장자리를 맞춥니다</translation>
    </message>
    <message>
        <source>Horizontal Center</source>
        <translation>수평 가운데</translation>
    </message>
    <message>
        <source>Lines up the horizontal centres</source>
        <translation>가로 가운데를 맞춥니다</translation>
    </message>
    <message>
        <source>Horizontal Right</source>
        <translation>수평 오른쪽</translation>
    </message>
    <message>
        <source>Lines up the right edges</source>
        <translation>오른쪽 가장자리를 맞춥니다</translation>
    </message>
    <message>
        <source>Horizontal Equal</source>
        <translation>수평 같은 간격</translation>
    </message>
    <message>
        <source>Spaces the objects evenly across</source>
        <translation>개체를 가로로 같은 간격으로 놓습니다</translation>
    </message>
    <message>
        <source>Vertical Top</source>
        <translation>수직 위쪽</translation>
    </message>
    <message>
        <source>Lines up the top edges</source>
        <translation>위쪽 가장자리를 맞춥니다</translation>
    </message>
    <message>
        <source>Vertical Center</source>
        <translation>수직 가운데</translation>
    </message>
    <message>
        <source>Lines up the vertical centres</source>
        <translation>세로 가운데를 맞춥니다</translation>
    </message>
    <message>
        <source>Vertical Bottom</source>
        <translation>수직 아래쪽</translation>
    </message>
    <message>
        <source>Lines up the bottom edges</source>
        <translation>아래쪽 가장자리를 맞춥니다</translation>
    </message>
    <message>
        <source>Vertical Equal</source>
        <translation>수직 같은 간격</translation>
    </message>
    <message>
        <source>Spaces the objects evenly down</source>
        <translation>개체를 세로로 같은 간격으로 놓습니다</translation>
    </message>
    <message>
        <source>Same Width</source>
        <translation>같은 너비</translation>
    </message>
    <message>
        <source>Gives the objects the first one's width</source>
        <translation>개체의 너비를 첫 개체에 맞춥니다</translation>
    </message>
    <message>
        <source>Same Height</source>
        <translation>같은 높이</translation>
    </message>
    <message>
        <source>Gives the objects the first one's height</source>
        <translation>개체의 높이를 첫 개체에 맞춥니다</translation>
    </message>
    <message>
        <source>Same Size</source>
        <translation>같은 크기</translation>
    </message>
    <message>
        <source>Gives the objects the first one's size</source>
        <translation>개체의 크기를 첫 개체에 맞춥니다</translation>
    </message>
    <message>
        <source>Align to label size</source>
        <translation>라벨 크기에 맞춤</translation>
    </message>
    <message>
        <source>Sizes the selection to the label</source>
        <translation>선택한 개체를 라벨 크기에 맞춥니다</translation>
    </message>
    <message>
        <source>Align to label center</source>
        <translation>라벨 가운데에 맞춤</translation>
    </message>
    <message>
        <source>Centres the selection on the label</source>
        <translation>선택한 개체를 라벨 가운데에 놓습니다</translation>
    </message>
    <message>
        <source>Object Lock</source>
        <translation>개체 잠금</translation>
    </message>
    <message>
        <source>Locks or unlocks the selected objects</source>
        <translation>선택한 개체를 잠그거나 풉니다</translation>
    </message>
    <message>
        <source>Change Sheet(&amp;S)...</source>
        <translation>용지 변경(&amp;S)...</translation>
    </message>
    <message>
        <source>Puts the design on another label sheet</source>
        <translation>디자인을 다른 라벨 용지로 옮깁니다</translation>
    </message>
    <message>
        <source>90 CW</source>
        <translation>시계 방향 90도</translation>
    </message>
    <message>
        <source>Turns the selected pictures clockwise</source>
        <translation>선택한 그림을 시계 방향으로 돌립니다</translation>
    </message>
    <message>
        <source>270 CW</source>
        <translation>시계 방향 270도</translation>
    </message>
    <message>
        <source>Turns the selected pictures anticlockwise</source>
        <translation>선택한 그림을 시계 반대 방향으로 돌립니다</translation>
    </message>
    <message>
        <source>First Record(&amp;F)</source>
        <translation>첫 레코드(&amp;F)</translation>
    </message>
    <message>
        <source>The first record</source>
        <translation>첫 레코드</translation>
    </message>
    <message>
        <source>Prev Record(&amp;P)</source>
        <translation>이전 레코드(&amp;P)</translation>
    </message>
    <message>
        <source>The previous record</source>
        <translation>이전 레코드</translation>
    </message>
    <message>
        <source>Next Record(&amp;N)</source>
        <translation>다음 레코드(&amp;N)</translation>
    </message>
    <message>
        <source>The next record</source>
        <translation>다음 레코드</translation>
    </message>
    <message>
        <source>Last Record(&amp;L)</source>
        <translation>마지막 레코드(&amp;L)</translation>
    </message>
    <message>
        <source>The last record</source>
        <translation>마지막 레코드</translation>
    </message>
    <message>
        <source>Random Record(&amp;S)...</source>
        <translation>레코드 찾기(&amp;S)...</translation>
    </message>
    <message>
        <source>Finds a record by the start of a column's value</source>
        <translation>열 값의 앞부분으로 레코드를 찾습니다</translation>
    </message>
    <message>
        <source>Creates a data file</source>
        <translation>데이터 파일을 만듭니다</translation>
    </message>
    <message>
        <source>Opens a data file</source>
        <translation>데이터 파일을 엽니다</translation>
    </message>
    <message>
        <source>Close File(&amp;C)</source>
        <translation>파일 닫기(&amp;C)</translation>
    </message>
    <message>
        <source>Closes the data file</source>
        <translation>데이터 파일을 닫습니다</translation>
    </message>
    <message>
        <source>Copies the data file</source>
        <translation>데이터 파일을 복사합니다</translation>
    </message>
    <message>
        <source>Save As Text(Excel) File(&amp;X)...</source>
        <translation>텍스트(엑셀) 파일로 저장(&amp;X)...</translation>
    </message>
    <message>
        <source>Exports the records as text</source>
        <translation>레코드를 텍스트로 내보냅니다</translation>
    </message>
    <message>
        <source>Current Data(&amp;E)...</source>
        <translation>현재 데이터(&amp;E)...</translation>
    </message>
    <message>
        <source>Edits the records of the data file</source>
        <translation>데이터 파일의 레코드를 편집합니다</translation>
    </message>
    <message>
        <source>Modify Structure...</source>
        <translation>구조 변경...</translation>
    </message>
    <message>
        <source>Adds or removes columns</source>
        <translation>열을 추가하거나 삭제합니다</translation>
    </message>
    <message>
        <source>Compression/Recovery...</source>
        <translation>압축/복구...</translation>
    </message>
    <message>
        <source>Compacts and repairs a data file</source>
        <translation>데이터 파일을 압축하고 복구합니다</translation>
    </message>
    <message>
        <source>Modify(&amp;E)...</source>
        <translation>수정(&amp;E)...</translation>
    </message>
    <message>
        <source>Opens the picture editor</source>
        <translation>그림 편집기를 엽니다</translation>
    </message>
    <message>
        <source>Save to Image File(&amp;S)...</source>
        <translation>이미지 파일로 저장(&amp;S)...</translation>
    </message>
    <message>
        <source>Saves the picture of the selected image</source>
        <translation>선택한 이미지의 그림을 저장합니다</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>좌우 뒤집기</translation>
    </message>
    <message>
        <source>Opens the picture editor on this operation</source>
        <translation>이 작업으로 그림 편집기를 엽니다</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>상하 뒤집기</translation>
    </message>
    <message>
        <source>180 CW</source>
        <translation>시계 방향 180도</translation>
    </message>
    <message>
        <source>Angle(&amp;A)...</source>
        <translation>각도(&amp;A)...</translation>
    </message>
    <message>
        <source>Shear(&amp;Shear)...</source>
        <translation>기울이기(&amp;Shear)...</translation>
    </message>
    <message>
        <source>Size(Resi&amp;ze)...</source>
        <translation>크기(Resi&amp;ze)...</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>자르기</translation>
    </message>
    <message>
        <source>Posterize...</source>
        <translation>포스터화...</translation>
    </message>
    <message>
        <source>Mosaic...</source>
        <translation>모자이크...</translation>
    </message>
    <message>
        <source>Average...</source>
        <translation>평균...</translation>
    </message>
    <message>
        <source>Median...</source>
        <translation>중간값...</translation>
    </message>
    <message>
        <source>Sharpen...</source>
        <translation>선명하게...</translation>
    </message>
    <message>
        <source>Despeckle</source>
        <translation>잡티 제거</translation>
    </message>
    <message>
        <source>Add Noise...</source>
        <translation>노이즈 추가...</translation>
    </message>
    <message>
        <source>Oilify...</source>
        <translation>유화...</translation>
    </message>
    <message>
        <source>Emboss...</source>
        <translation>엠보스...</translation>
    </message>
    <message>
        <source>Radient...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laplacian...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sobel...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prewitt...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift and Difference...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Segment...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GrayScale</source>
        <translation>회색조</translation>
    </message>
    <message>
        <source>Color Resolution...</source>
        <translation>색 해상도...</translation>
    </message>
    <message>
        <source>Brightness...</source>
        <translation>밝기...</translation>
    </message>
    <message>
        <source>Contrast...</source>
        <translation>대비...</translation>
    </message>
    <message>
        <source>Hue...</source>
        <translation>색조...</translation>
    </message>
    <message>
        <source>Saturation...</source>
        <translation>채도...</translation>
    </message>
    <message>
        <source>Gamma Correct...</source>
        <translation>감마 보정...</translation>
    </message>
    <message>
        <source>E&amp;qualize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contrast...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;tretch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Detect...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>반전</translation>
    </message>
    <message>
        <source>Fill...</source>
        <translation>채우기...</translation>
    </message>
    <message>
        <source>Solarize...</source>
        <translation>솔라리즈...</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>도움말 목차</translation>
    </message>
    <message>
        <source>The contents of the help pages</source>
        <translation>도움말 목차</translation>
    </message>
    <message>
        <source>The index of the help pages</source>
        <translation>도움말 색인</translation>
    </message>
    <message>
        <source>Remote support</source>
        <translation>원격 지원</translation>
    </message>
    <message>
        <source>Kalbrix Home Page</source>
        <translation>Kalbrix 홈페이지</translation>
    </message>
    <message>
        <source>The maker's home page</source>
        <translation>제작사 홈페이지</translation>
    </message>
    <message>
        <source>Kalbrix Tessary 6 About...</source>
        <translation>Kalbrix Tessary 6 정보...</translation>
    </message>
    <message>
        <source>The program's version</source>
        <translation>프로그램 버전</translation>
    </message>
    <message>
        <source>Select Clipart Path</source>
        <translation>클립아트 경로 선택</translation>
    </message>
    <message>
        <source>Program installed Drive (Hard Disk)</source>
        <translation>프로그램 설치 드라이브 (하드 디스크)</translation>
    </message>
    <message>
        <source>Kalbrix Tessary 6 Installation CD (CD-ROM)</source>
        <translation>Kalbrix Tessary 6 설치 CD (CD-ROM)</translation>
    </message>
    <message>
        <source>CD-ROM Drive:</source>
        <translation>CD-ROM 드라이브:</translation>
    </message>
    <message>
        <source>Random location</source>
        <translation>임의 위치</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>경로:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>The CD-ROM path is not valid or there is no Kalbrix CD in the drive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipart path is not selected.</source>
        <translation>클립아트 경로가 선택되지 않았습니다.</translation>
    </message>
    <message>
        <source>The path is not valid. Please Confirm it.</source>
        <translation>경로가 올바르지 않습니다. 확인하십시오.</translation>
    </message>
    <message>
        <source>Clipart path is not selected.
Choose the Clipart path first to use it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignment objet</source>
        <translation>개체 정렬</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>질문</translation>
    </message>
    <message>
        <source>Maximum number of execution Undo</source>
        <translation>실행 취소 최대 횟수</translation>
    </message>
    <message>
        <source>Edit Design Screen :</source>
        <translation>디자인 편집 화면 :</translation>
    </message>
    <message>
        <source>Edit Image Screen :</source>
        <translation>이미지 편집 화면 :</translation>
    </message>
    <message>
        <source>Default Label Sheet</source>
        <translation>기본 라벨 용지</translation>
    </message>
    <message>
        <source>Default Label :</source>
        <translation>기본 라벨 :</translation>
    </message>
    <message>
        <source>Not specified</source>
        <translation>지정 안 함</translation>
    </message>
    <message>
        <source>Specify the current label as the default</source>
        <translation>현재 라벨을 기본으로 지정</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>As the system</source>
        <translation>시스템 설정대로</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>The texts as written</source>
        <translation>원래 문구 그대로</translation>
    </message>
    <message>
        <source>(from the next start)</source>
        <translation>(다음 시작부터)</translation>
    </message>
    <message>
        <source>Text Border</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Clipping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>Object Clipping</source>
        <translation>개체 자르기</translation>
    </message>
    <message>
        <source>Inside Area</source>
        <translation>안쪽 영역</translation>
    </message>
    <message>
        <source>Outside Area</source>
        <translation>바깥 영역</translation>
    </message>
    <message>
        <source>Image Print</source>
        <translation>이미지 인쇄</translation>
    </message>
    <message>
        <source>Direct printing Mode</source>
        <translation>직접 인쇄 모드</translation>
    </message>
    <message>
        <source>Compatible Mode</source>
        <translation>호환 모드</translation>
    </message>
    <message>
        <source>Choose this when there is a problem in printing drawings from Direct printing mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label Outline</source>
        <translation>라벨 윤곽선</translation>
    </message>
    <message>
        <source>Line Width :</source>
        <translation>선 너비 :</translation>
    </message>
    <message>
        <source>(Millimeter)</source>
        <translation>(밀리미터)</translation>
    </message>
    <message>
        <source>Line Color :</source>
        <translation>선 색 :</translation>
    </message>
    <message>
        <source>Print/Preview</source>
        <translation>인쇄/미리보기</translation>
    </message>
    <message>
        <source>Specify Document Path</source>
        <translation>문서 경로 지정</translation>
    </message>
    <message>
        <source>General Data File Path (*.mdb) :</source>
        <translation>일반 데이터 파일 경로 (*.mdb) :</translation>
    </message>
    <message>
        <source>Design File (*.dgn) :</source>
        <translation>디자인 파일 (*.dgn) :</translation>
    </message>
    <message>
        <source>Address File (*.mdb) :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Base Folder :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save in My Document folder (Default)</source>
        <translation>내 문서 폴더에 저장 (기본값)</translation>
    </message>
    <message>
        <source>Text Encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANSI Code Page :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Path</source>
        <translation>파일 경로</translation>
    </message>
    <message>
        <source>There is no label currently editing. Please select a label sheet first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>background-color: %1; border: 1px solid gray;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Under configuration to run</source>
        <translation>실행 환경 구성 중</translation>
    </message>
    <message>
        <source>Configuring Directory used when executing Tessary6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>property(&amp;G)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrow </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Round Rect </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Will you save the design?</source>
        <translation>디자인을 저장하시겠습니까?</translation>
    </message>
    <message>
        <source>Microsoft Access Data Files(*.mdb)|*.mdb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database(&amp;D)</source>
        <translation>데이터베이스(&amp;D)</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>최근 파일</translation>
    </message>
    <message>
        <source>Current Data : 0 / 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Times New Roman</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It can not find the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation>새로 만들기</translation>
    </message>
    <message>
        <source>There already exists </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> file. Do you want to change the existion file to this?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy %1 of the existing file cannot be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It has the same name as the original file. Please do it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to change the existing file to this?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drawing(&amp;D)</source>
        <translation>그리기(&amp;D)</translation>
    </message>
    <message>
        <source>Drawing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kalbrix Design Clip File(*.clp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Edit(&amp;E)</source>
        <translation>편집(&amp;E)</translation>
    </message>
    <message>
        <source>Kalbrix Design File(*.dgn);;Kalbrix Design Template File(*.dgt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kalbrix Tessary 6</source>
        <translation>Kalbrix Tessary 6</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File(&amp;F)</source>
        <translation>파일(&amp;F)</translation>
    </message>
    <message>
        <source>New Design.dgn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is an error in opening a design file.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It can not find the design file.</source>
        <translation>디자인 파일을 찾을 수 없습니다.</translation>
    </message>
    <message>
        <source>There is an error in saving a design file.</source>
        <translation>디자인 파일을 저장하는 중 오류가 있습니다.</translation>
    </message>
    <message>
        <source>file. Will you overwrite the file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no current design. Please select a label sheet first.</source>
        <translation>현재 디자인이 없습니다. 먼저 라벨 용지를 선택하십시오.</translation>
    </message>
    <message>
        <source>Design(&amp;G)</source>
        <translation>디자인(&amp;G)</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>글꼴</translation>
    </message>
    <message>
        <source>Text Alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 object lies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image(&amp;M)</source>
        <translation>이미지(&amp;M)</translation>
    </message>
    <message>
        <source>It does not support GIF image editing for license issues.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to change the existion file to this?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>도움말(&amp;H)</translation>
    </message>
    <message>
        <source>It can not open </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kalbrix Tessary 6 About</source>
        <translation>Kalbrix Tessary 6 정보</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Kalbrix Tessary 6&lt;/h2&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Product</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>License</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Label sheet catalog: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools(&amp;T)</source>
        <translation>도구(&amp;T)</translation>
    </message>
    <message>
        <source>View(&amp;V)</source>
        <translation>보기(&amp;V)</translation>
    </message>
    <message>
        <source>Real Size(100%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit Ruler(&amp;U)</source>
        <translation>눈금자 단위(&amp;U)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> item and its all data?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image File(*.bmp *.emf *.wmf);;All Files(*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Label</source>
        <translation>라벨 편집</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>단위</translation>
    </message>
    <message>
        <source>Millimeter(MM)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inch(Inch)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>용지</translation>
    </message>
    <message>
        <source>Equal To Label / Sheet Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label Desc:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation>너비</translation>
    </message>
    <message>
        <source>Hight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sheet Color</source>
        <translation>용지 색</translation>
    </message>
    <message>
        <source>Label Color</source>
        <translation>라벨 색</translation>
    </message>
    <message>
        <source>Num Rows:</source>
        <translation>행 수:</translation>
    </message>
    <message>
        <source>Num Cols:</source>
        <translation>열 수:</translation>
    </message>
    <message>
        <source>Label Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label style</source>
        <translation>라벨 모양</translation>
    </message>
    <message>
        <source>External file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>여백</translation>
    </message>
    <message>
        <source>Hole</source>
        <translation>구멍</translation>
    </message>
    <message>
        <source>None</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>Cercle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>모양:</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>미리보기</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>There is an error while saving the changes!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed values are now saved. Do you want to save them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>찾기(&amp;F):</translation>
    </message>
    <message>
        <source>Product code, description, paper or grid (e.g. 5160, A4 3x8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sheet Size</source>
        <translation>용지 크기</translation>
    </message>
    <message>
        <source>Products</source>
        <translation>제품</translation>
    </message>
    <message>
        <source>Product Code</source>
        <translation>제품 코드</translation>
    </message>
    <message>
        <source>Can`t find image file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>가로</translation>
    </message>
    <message>
        <source>Label Editing</source>
        <translation>라벨 편집</translation>
    </message>
    <message>
        <source>Add, change or remove label sheets of the catalog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write values as they are (for programs other than spreadsheets)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text files (*.csv)|*.csv|All files (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> file. Do you want to change the existing file to this?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Management</source>
        <translation>데이터 관리</translation>
    </message>
    <message>
        <source>Add Member</source>
        <translation>회원 추가</translation>
    </message>
    <message>
        <source>Delete Member</source>
        <translation>회원 삭제</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>그룹 추가</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>그룹 삭제</translation>
    </message>
    <message>
        <source>All Select Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Select Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group Management</source>
        <translation>그룹 관리</translation>
    </message>
    <message>
        <source>Find Member</source>
        <translation>회원 찾기</translation>
    </message>
    <message>
        <source>Set Printing Range</source>
        <translation>인쇄 범위 설정</translation>
    </message>
    <message>
        <source>Save as Excel File</source>
        <translation>엑셀 파일로 저장</translation>
    </message>
    <message>
        <source>Data Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label Design</source>
        <translation>라벨 디자인</translation>
    </message>
    <message>
        <source>House</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort mail:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group_Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialize Field Alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation>상태</translation>
    </message>
    <message>
        <source>Group has to be at least more than one so it can not delete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove the Group and its all components?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(%1: %2 members)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove its all components?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to exit data input window without labeling?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoring and compressing files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File:</source>
        <translation>파일:</translation>
    </message>
    <message>
        <source>It successfully completed database compression.</source>
        <translation>데이터베이스 압축을 마쳤습니다.</translation>
    </message>
    <message>
        <source>There is an error in compressing database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to remove its components?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template/</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>select * from ta340 order by sort_ordr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TMPL_NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TMPL_DESC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TMPL_IMGX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TMPL_FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Range</source>
        <translation>인쇄 범위</translation>
    </message>
    <message>
        <source>All Group, All Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Group Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sheet :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Land...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report Design</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only first page preview</source>
        <translation>첫 페이지만 미리보기</translation>
    </message>
    <message>
        <source>Preview Speed is enhanced in case of lots of sheets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report Template File(*.dgp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation>왼쪽</translation>
    </message>
    <message>
        <source>Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation>오른쪽</translation>
    </message>
    <message>
        <source>Field content Font...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field Subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field Width :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left :</source>
        <translation>왼쪽 :</translation>
    </message>
    <message>
        <source>Top :</source>
        <translation>위쪽 :</translation>
    </message>
    <message>
        <source>Bottom :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print even / odd color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field subject Font...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Division line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Division Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>글꼴...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>새 그룹</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>그룹 이름</translation>
    </message>
    <message>
        <source>Conditional Search &amp; Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field Name :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key Word (Any string contained the word)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection Options for Search Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation>선택</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>선택 해제</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>찾기</translation>
    </message>
    <message>
        <source>[Checked] DESC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create user definition database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Table</source>
        <translation>예제 표</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>분류</translation>
    </message>
    <message>
        <source>Sample Field</source>
        <translation>예제 필드</translation>
    </message>
    <message>
        <source>New Table</source>
        <translation>새 표</translation>
    </message>
    <message>
        <source>Field List</source>
        <translation>필드 목록</translation>
    </message>
    <message>
        <source>Rename Field...</source>
        <translation>필드 이름 바꾸기...</translation>
    </message>
    <message>
        <source>Create user definition Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field Type :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field Size :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation>만들기</translation>
    </message>
    <message>
        <source>Rename Field</source>
        <translation>필드 이름 바꾸기</translation>
    </message>
    <message>
        <source>Rename Field :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no field created. Do you want to exit Wizard?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Conversion</source>
        <translation>데이터 변환</translation>
    </message>
    <message>
        <source>Original File :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion File :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group[]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation>전체</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>중지</translation>
    </message>
    <message>
        <source>There is no table to convert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group[</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It successfully completed data conversion.</source>
        <translation>데이터 변환을 마쳤습니다.</translation>
    </message>
    <message>
        <source>Data conversion has failed for not known reasons.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Search</source>
        <translation>데이터 검색</translation>
    </message>
    <message>
        <source>Keyword :</source>
        <translation>키워드 :</translation>
    </message>
    <message>
        <source>Manage Group</source>
        <translation>그룹 관리</translation>
    </message>
    <message>
        <source>Move all selected items to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>이동</translation>
    </message>
    <message>
        <source>Move and Deselecct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address Entry</source>
        <translation>주소 입력</translation>
    </message>
    <message>
        <source>Member Property</source>
        <translation>회원 등록정보</translation>
    </message>
    <message>
        <source>The member has no values yet: enter them, or press Cancel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Structure</source>
        <translation>구조 변경</translation>
    </message>
    <message>
        <source>Current Fields</source>
        <translation>현재 필드</translation>
    </message>
    <message>
        <source>Delete Field</source>
        <translation>필드 삭제</translation>
    </message>
    <message>
        <source>Fields to be Removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Removed Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Additional Field</source>
        <translation>추가 필드</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Fields to be Added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Added Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seleted Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Sheet...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VARCHAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Converted File</source>
        <translation>변환할 파일 선택</translation>
    </message>
    <message>
        <source>Table:</source>
        <translation>표:</translation>
    </message>
    <message>
        <source>Encoding :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (detected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table Definition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>변환</translation>
    </message>
    <message>
        <source>A field name may not be empty nor hold "[" or "]".</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical sheet</source>
        <translation>세로 용지</translation>
    </message>
    <message>
        <source>horizontal sheet</source>
        <translation>가로 용지</translation>
    </message>
    <message>
        <source>Kalbrix Design File [</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no printer)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page: 0 of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>인쇄 미리보기</translation>
    </message>
    <message>
        <source>First Page</source>
        <translation>첫 페이지</translation>
    </message>
    <message>
        <source>Prev Page</source>
        <translation>이전 페이지</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>다음 페이지</translation>
    </message>
    <message>
        <source>Last Page</source>
        <translation>마지막 페이지</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>인쇄</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Real Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kalbrix Report [</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page : 0, Record. : 0/0 Working...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page All</source>
        <translation>전체 페이지</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <translation>프린터 설정</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>PDF로 저장...</translation>
    </message>
    <message>
        <source>Save all pages as one PDF file</source>
        <translation>모든 페이지를 하나의 PDF 파일로 저장</translation>
    </message>
    <message>
        <source>Two Pages</source>
        <translation>두 페이지</translation>
    </message>
    <message>
        <source>Show the page and the next one side by side</source>
        <translation>페이지와 다음 페이지를 나란히 보여 줍니다</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>축소</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>확대</translation>
    </message>
    <message>
        <source>Print Cutting Line</source>
        <translation>재단선 인쇄</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>PDF로 저장</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview Data Creating...</source>
        <translation>미리보기 데이터 생성 중...</translation>
    </message>
    <message>
        <source>Page : 0, Label : 0/0 Creation completion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>when you click on the position, Initial position is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Repetition</source>
        <translation>반복 인쇄</translation>
    </message>
    <message>
        <source>Label unit</source>
        <translation>라벨 단위</translation>
    </message>
    <message>
        <source>(EA)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sheet unit</source>
        <translation>용지 단위</translation>
    </message>
    <message>
        <source>(Sheets)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data unit</source>
        <translation>데이터 단위</translation>
    </message>
    <message>
        <source>Data Range</source>
        <translation>데이터 범위</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>시작 :</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>끝 :</translation>
    </message>
    <message>
        <source>Data Repeat</source>
        <translation>데이터 반복</translation>
    </message>
    <message>
        <source>Repeat count:</source>
        <translation>반복 횟수:</translation>
    </message>
    <message>
        <source>Repeat Style</source>
        <translation>반복 방식</translation>
    </message>
    <message>
        <source>Image1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Position</source>
        <translation>시작 위치</translation>
    </message>
    <message>
        <source>Row:</source>
        <translation>행:</translation>
    </message>
    <message>
        <source>Col:</source>
        <translation>열:</translation>
    </message>
    <message>
        <source>Print cutting line</source>
        <translation>재단선 인쇄</translation>
    </message>
    <message>
        <source>Print data included outlines of each label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer 1</source>
        <translation>프린터 1</translation>
    </message>
    <message>
        <source>Printer 2</source>
        <translation>프린터 2</translation>
    </message>
    <message>
        <source>Adjust Margin (Unit:mm)</source>
        <translation>여백 조정 (단위: mm)</translation>
    </message>
    <message>
        <source>Adjust Margin</source>
        <translation>여백 조정</translation>
    </message>
    <message>
        <source>Move print positon to left </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move print positon to right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move print positon to Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move print positon to Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Print</source>
        <translation>테스트 인쇄</translation>
    </message>
    <message>
        <source>Test document has been printed. Adjust the margins with reference to the printed document.</source>
        <translation>테스트 문서를 인쇄했습니다. 인쇄된 문서를 참고하여 여백을 조정하십시오.</translation>
    </message>
    <message>
        <source>Barcode Property</source>
        <translation>바코드 등록정보</translation>
    </message>
    <message>
        <source>Barcode :</source>
        <translation>바코드 :</translation>
    </message>
    <message>
        <source>Contents :</source>
        <translation>내용 :</translation>
    </message>
    <message>
        <source>Show contents :</source>
        <translation>내용 표시 :</translation>
    </message>
    <message>
        <source>Transparent :</source>
        <translation>투명 :</translation>
    </message>
    <message>
        <source>Rotate Barcode :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start End Line Indication :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background...</source>
        <translation>배경...</translation>
    </message>
    <message>
        <source>Bar...</source>
        <translation>막대...</translation>
    </message>
    <message>
        <source>Direct Input</source>
        <translation>직접 입력</translation>
    </message>
    <message>
        <source>Field Connect</source>
        <translation>필드 연결</translation>
    </message>
    <message>
        <source>Serial No.</source>
        <translation>일련번호</translation>
    </message>
    <message>
        <source>Fill the blanks before figures with '0'</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header :</source>
        <translation>머리글 :</translation>
    </message>
    <message>
        <source>Footer :</source>
        <translation>바닥글 :</translation>
    </message>
    <message>
        <source>Start :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial number digit :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitmap Files(*.bmp);;Scalable Vector Graphics(*.svg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text cannot be encoded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>image/svg+xml</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barcode2DProperty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BINARY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUMERIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EC Level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Truncated:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Module width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Module height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BASE256</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process tilde:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixels per dot:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margin:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of codes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Postal code:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service class:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left margin:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top margin:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barcode2DPreview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation>색</translation>
    </message>
    <message>
        <source>Start Color...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Color...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Precision :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Image File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation>크기</translation>
    </message>
    <message>
        <source>Progressive JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixel Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDF Label Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradient Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wordart Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pattern :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equal to Fill Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Round Corner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill / Line...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply to All Rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply to All Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill / Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill Color :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial NO.  {SERIALNO} : 1, 2, 3, ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DATE1    {DATE:1} : YY-MM-DD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DATE2   {DATE:2} : YYYY-MM-DD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DATE3    {DATE:3} : YYYY-MM-DD WEEK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIME1    {TIME:1} : HH:MM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIME2    {TIME:2} : AM/PM HH:MM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIME3    {TIME:3} : HH:MM:SS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial NO., Ex) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Figures :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start No. :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increment :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation>위쪽</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>아래쪽</translation>
    </message>
    <message>
        <source>Word Wrap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Spacing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Few</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Align</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Interval (Unit : mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font Color...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background Color...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caption :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Circle(CD Label)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Designer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignment Horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignment Vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position &amp; Aligntment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a value between %1 and %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>background-color: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Modify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panel%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift+Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In / Zoom Out...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit Image To Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In(+30%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out(-30%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occured in your application, 
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid data on the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In/Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ratio(%):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to apply to the modified image?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>$.JPG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture cannot be edited.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A GIF picture cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no Kalbrix.mdb file.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TmcPreview Error...

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The original file is identical to subject file. Please do it again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It can not connect to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As the position of connected </source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
